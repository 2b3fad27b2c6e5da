#pragma once

#include <chrono>
#include <memory>

namespace bench {

// Watches the X screen named by $DISPLAY for the first picture of a program that the bench cannot ask: it compares a
// sample of the screen's pixels with a reference every two milliseconds.
class ScreenWatch {
public:
    ScreenWatch();
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool isOpen() const;
    // The screen as it is before the program starts.
    void takeReference();
    // False when nothing changed within the time given.
    bool waitForChange(std::chrono::milliseconds patience);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace bench
