/*
 * Creates a uniquely named folder when constructed and deletes it with its contents when
 * destroyed; removal errors go into ec because a destructor must not throw.
 */
#include "platform/prefs/tests/support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace Quarrystone::Platform::Testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drovn-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace Quarrystone::Platform::Testing
