/*
 * Creates a uniquely named folder with mkdtemp and, on destruction, restores the owner's rights
 * before deleting it, taking errors as codes rather than exceptions.
 */
#include "tests/support/fixture.h"

#include <cstdlib>
#include <filesystem>

namespace moat::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "moathouse-test-XXXXXX").string();
    char* p = ::mkdtemp(tmpl.data());
    m_path = p ? p : tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace moat::test
