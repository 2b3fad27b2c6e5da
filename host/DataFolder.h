#pragma once

#include <memory>
#include <string>

namespace host {

// The player's folder, held against other copies of the game for as long as this object lives.
class DataFolder {
public:
    static std::string defaultPath();
    // Creates it when missing. Null, with the reason in `error`, when it cannot be written or is in use.
    static std::unique_ptr<DataFolder> claim(const std::string& path, std::string& error);
    // As claim(), but a folder that is not there is left so: null then, and `error` empty.
    static std::unique_ptr<DataFolder> holdIfThere(const std::string& path, std::string& error);

    explicit DataFolder(int descriptor) : m_descriptor(descriptor) {}
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    int m_descriptor;
};

}  // namespace host
