# The Debian package (`make deb`): the files a .deb installs beside the program, and CPack's DEB
# generator set up to build velmor_<version>_<arch>.deb. Included only with VELMOR_DEB.
# The package's words come from the files that already hold them: the version from project(),
# the summary from the manual page's NAME line, the description from the README's first paragraph,
# the licence from LICENSE.

if(CMAKE_VERSION VERSION_LESS 3.16)
  message(FATAL_ERROR "The Debian package needs CMake 3.16 or later (CPack lays out its description)")
endif()
# The project has no mail address of its own yet: .invalid is reserved for names that reach no
# one, so the field is well formed and never mails a stranger. A packager sets their own.
set(VELMOR_DEB_MAINTAINER "Velmor developers <dev@velmor.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(deb_dir ${CMAKE_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${deb_dir})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/velmor.1
             ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/changelog)

# velmor_deb_write(<file> <content>): writes the file only when its content changes, so that an
# unchanged configure does not make the package's files look new.
function(velmor_deb_write file content)
  file(WRITE ${file}.new "${content}")
  configure_file(${file}.new ${file} COPYONLY)
  file(REMOVE ${file}.new)
endfunction()

# velmor_deb_wrap(<out> <text>): the text in lines of at most 78 characters; CPack puts the space
# before each that a control file's extended description wants.
function(velmor_deb_wrap out text)
  string(REGEX REPLACE "[ \t\n]+" ";" words "${text}")
  set(lines)
  set(line)
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line AND length GREATER 78)
      list(APPEND lines "${line}")
      set(line "${word}")
    elseif(line)
      set(line "${line} ${word}")
    else()
      set(line "${word}")
    endif()
  endforeach()
  if(line)
    list(APPEND lines "${line}")
  endif()
  string(REPLACE ";" "\n" lines "${lines}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# ---- Control fields ---------------------------------------------------------------------------

file(READ ${CMAKE_SOURCE_DIR}/docs/velmor.1 manual)
if(NOT manual MATCHES "\n\\.SH NAME\nvelmor \\\\- ([^\n]+)\n")
  message(FATAL_ERROR "docs/velmor.1 has no NAME line 'velmor \\- summary' for the package's summary")
endif()
set(summary "${CMAKE_MATCH_1}")

# The first paragraph: the lines after the title up to the first empty line.
file(READ ${CMAKE_SOURCE_DIR}/README.md readme)
if(NOT readme MATCHES "^# [^\n]+\n\n([^\n]+(\n[^\n]+)*)\n\n")
  message(FATAL_ERROR "README.md does not start with a title and a paragraph for the package's description")
endif()
velmor_deb_wrap(description "${CMAKE_MATCH_1}")

# ---- The changelog: its newest entry must be of the version being packaged --------------------

file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog top LIMIT_COUNT 1)
if(NOT top MATCHES "^velmor \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with an entry 'velmor (VERSION) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is of version ${CMAKE_MATCH_1}, but the "
                      "program is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} on top")
endif()

# ---- The copyright file, in the machine-readable format, from LICENSE -------------------------

file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE is not the MIT licence with one copyright line")
endif()
set(holders "${CMAKE_MATCH_1}")
# Paragraphs of the licence text keep their line breaks; an empty line between them is " .".
string(STRIP "${CMAKE_MATCH_2}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms " ${terms}")
velmor_deb_write(${deb_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: velmor
Comment: Velmor is under the MIT licence, as in the LICENSE file of its source.
 This format calls that form of the MIT licence Expat.

Files: *
Copyright: ${holders}
License: Expat

License: Expat
${terms}
")

# ---- Files compressed as Debian installs them -------------------------------------------------

find_program(VELMOR_GZIP gzip REQUIRED)
# -n leaves out the name and time of the source, so the same file always compresses the same.
foreach(pair "docs/velmor.1|velmor.1.gz" "packaging/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${deb_dir}/${target}
    COMMAND sh -c "\"$1\" -9 -n -c -- \"$2\" >\"$3\"" sh ${VELMOR_GZIP}
            ${CMAKE_SOURCE_DIR}/${source} ${deb_dir}/${target}
    DEPENDS ${source} VERBATIM)
  list(APPEND compressed ${deb_dir}/${target})
endforeach()
add_custom_target(velmor_deb_files ALL DEPENDS ${compressed})

# A stripped program keeps the compilers' .comment notes, which a package leaves out.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velmor\" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR \"objcopy could not remove .comment from velmor\")
  endif()
endif()")
install(FILES ${deb_dir}/velmor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- CPack's DEB generator --------------------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VELMOR_DEB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack (3.16 and later) lays it out as the control file wants it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${summary}\n${description}")
# The dependencies are read off the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Copy and paste go through the desktop's own clipboard tool when one is on PATH; none is needed.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wl-clipboard, xclip | xsel")
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
