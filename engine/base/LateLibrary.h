#pragma once

#include <string>

namespace engine {

// A shared library opened when it is first needed rather than when the game starts, which keeps its whole tree of
// dependencies out of the start-up. It stays loaded until the program ends. Whatever cannot be opened or found is
// logged, and the library is then unusable.
class LateLibrary {
public:
    explicit LateLibrary(const char* soname);

    template <class Function>
    void find(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(symbol(name));
    }

    bool usable() const { return m_usable; }

private:
    void* symbol(const char* name);

    void* m_handle = nullptr;
    std::string m_soname;
    bool m_usable = false;
};

}  // namespace engine
