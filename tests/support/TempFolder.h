/*
 * Creates a uniquely named folder in the system's temporary directory and deletes it with its
 * contents at the end; copying is barred so that two objects never own one folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// An empty folder that is removed with this object.
class TempFolder {
public:
    TempFolder() : m_path(std::filesystem::temp_directory_path() / "brannoch-XXXXXX") {
        // Replaces the six X's in place, so m_path then holds the real name.
        if (!mkdtemp(m_path.data())) std::abort();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + '/' + name; }

    // Returns the file's full path.
    std::string write(const std::string& name, std::string_view bytes) const {
        // The unnamed stream closes with this statement, so the bytes are written out before the
        // path is returned.
        std::ofstream(*this / name, std::ios::binary) << bytes;
        return *this / name;
    }

private:
    std::string m_path;
};
