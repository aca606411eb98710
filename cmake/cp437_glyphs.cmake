# Generates cp437_glyphs.inc from the code page table: one "0xXXXX," line per screen code 0..255.
# cmake -DTABLE=<cp437-unicode.tsv> -DOUTPUT=<cp437_glyphs.inc> -P cp437_glyphs.cmake
# Only the first two fields are read: the glyph column holds ";" and brackets, which CMake's lists
# would take apart.
file(READ "${TABLE}" table)
string(REGEX MATCHALL "(^|\n)0x[0-9A-Fa-f][0-9A-Fa-f]\tU[+][0-9A-F][0-9A-F][0-9A-F][0-9A-F]" entries "${table}")
set(text "// Unicode code point shown for each CP437 screen code, generated from cp437-unicode.tsv.\n")
set(expected 0)
foreach(entry IN LISTS entries)
  string(STRIP "${entry}" entry)
  string(SUBSTRING "${entry}" 2 2 byte)
  string(SUBSTRING "${entry}" 7 4 codepoint)
  math(EXPR code "0x${byte}")
  if(NOT code EQUAL expected)
    message(FATAL_ERROR "${TABLE}: code 0x${byte} out of order (expected entry ${expected})")
  endif()
  string(APPEND text "0x${codepoint},\n")
  math(EXPR expected "${expected} + 1")
endforeach()
if(NOT expected EQUAL 256)
  message(FATAL_ERROR "${TABLE}: ${expected} codes, not 256")
endif()
file(WRITE "${OUTPUT}" "${text}")
