// The files of the current directory as every front end on a real terminal keeps them.
#pragma once
#include <string>

namespace velmor {

// Whether something of that name is in the current directory (a dangling link too). Does not
// block.
bool has_disk_file(const std::string& name);
// Replaces the file whole through replace_file, with the file size limit's signal held off:
// past the limit write() then fails with EFBIG instead of the process being killed halfway,
// so the temporary is removed and the failure reported. Returns an empty string, or the reason.
std::string write_disk_file(const std::string& name, const std::string& contents);

}  // namespace velmor
