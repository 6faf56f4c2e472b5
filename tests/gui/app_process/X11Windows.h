#pragma once

#include <QByteArray>

#include <memory>

// The test's X display seen as a window manager sees it (Xlib stays out of the test's own
// headers: its macros clash with GoogleTest's names).
class X11Windows
{
public:
    X11Windows();
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    bool isOpen() const;
    // Top-level windows titled `title`.
    int count(const QByteArray& title) const;
    // Those of them that are mapped and can be seen (their parents mapped too).
    int viewableCount(const QByteArray& title) const;
    // Clicks the left button at (x, y) of the screen in the first window titled `title`.
    bool click(const QByteArray& title, int x, int y) const;
    // Presses and releases the keys of `text` (Latin-1 letters, digits and spaces) in the first
    // window titled `title`, as the keyboard does for the window that has the focus.
    bool type(const QByteArray& title, const QByteArray& text) const;
    // Asks every window titled `title` to close, as a window manager's close button does;
    // returns how many were asked.
    int requestClose(const QByteArray& title) const;
    // Destroys every window titled `title` without asking, as a window killer does; returns how
    // many were destroyed.
    int destroy(const QByteArray& title) const;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
