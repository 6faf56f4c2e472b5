/*
 * Drives the windows of the X display named by the environment through Xlib, from outside their
 * program. Each call looks up the windows with a given title afresh, walking the whole tree from
 * the root window, and then counts them, counts the viewable ones, sends synthetic mouse or key
 * events to the first match, asks every match to close, or destroys them. The display connection
 * is opened once in the constructor and shared by every method, so callers check isOpen before
 * anything else.
 */
#include "X11Windows.h"

#include <QList>

#include <algorithm>

#include <X11/Xlib.h>

struct X11Windows::Connection {
    Display* display = nullptr;
};

namespace
{

// Searched through the whole tree: without a window manager nothing reparents them.
void findWindows(Display* display, Window window, const QByteArray& title, QList<Window>& found)
{
    char* name = nullptr;
    // Windows without a name are not matched but are still descended into, since titled windows
    // can sit below untitled ones.
    if (XFetchName(display, window, &name) && name) {
        if (title == name)
            found.append(window);
        XFree(name);
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Children are searched only when XQueryTree succeeds; the recursion goes as deep as the
    // window tree.
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int index = 0; index < count; ++index)
            findWindows(display, children[index], title, found);
        if (children)
            XFree(children);
    }
}

QList<Window> windowsTitled(Display* display, const QByteArray& title)
{
    QList<Window> found;
    findWindows(display, DefaultRootWindow(display), title, found);
    return found;
}

} // namespace

X11Windows::X11Windows()
    : m_connection(std::make_unique<Connection>())
{
    // Null when no X server can be reached; isOpen reports exactly that.
    m_connection->display = XOpenDisplay(nullptr);
}

X11Windows::~X11Windows()
{
    if (m_connection->display)
        XCloseDisplay(m_connection->display);
}

bool X11Windows::isOpen() const
{
    return m_connection->display != nullptr;
}

int X11Windows::count(const QByteArray& title) const
{
    return int(windowsTitled(m_connection->display, title).size());
}

int X11Windows::viewableCount(const QByteArray& title) const
{
    const auto windows = windowsTitled(m_connection->display, title);
    return int(std::count_if(windows.cbegin(), windows.cend(), [this](Window window) {
        XWindowAttributes attributes {};
        // Only IsViewable counts: the window and all its ancestors are mapped, while IsUnmapped
        // and IsUnviewable windows do not.
        return XGetWindowAttributes(m_connection->display, window, &attributes) && attributes.map_state == IsViewable;
    }));
}

bool X11Windows::click(const QByteArray& title, int x, int y) const
{
    Display* display = m_connection->display;
    const auto windows = windowsTitled(display, title);
    if (windows.isEmpty())
        return false;
    int windowX = 0;
    int windowY = 0;
    Window child = 0;
    // Root coordinates become window coordinates: a window at (100, 50) clicked at screen point
    // (300, 400) receives (200, 350).
    XTranslateCoordinates(display, DefaultRootWindow(display), windows.constFirst(), x, y, &windowX, &windowY, &child);
    for (const int type : { ButtonPress, ButtonRelease }) {
        XEvent event {};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = windows.constFirst();
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = windowX;
        event.xbutton.y = windowY;
        event.xbutton.x_root = x;
        event.xbutton.y_root = y;
        event.xbutton.button = Button1;
        // The release carries Button1Mask because the button is still down at that moment, as a
        // real release reports it; the press carries no mask.
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
        XSendEvent(
            display, windows.constFirst(), True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XFlush(display);
    return true;
}

bool X11Windows::type(const QByteArray& title, const QByteArray& text) const
{
    Display* display = m_connection->display;
    const auto windows = windowsTitled(display, title);
    if (windows.isEmpty())
        return false;
    for (const char character : text) {
        // Latin-1 keysyms equal their character codes, so each byte is used as its keysym; a
        // character with no key in the current keymap stops typing, with earlier characters
        // already sent.
        const KeyCode code = XKeysymToKeycode(display, static_cast<KeySym>(static_cast<unsigned char>(character)));
        if (code == 0)
            return false;
        for (const int type : { KeyPress, KeyRelease }) {
            XEvent event {};
            event.xkey.type = type;
            event.xkey.display = display;
            event.xkey.window = windows.constFirst();
            event.xkey.root = DefaultRootWindow(display);
            event.xkey.keycode = code;
            event.xkey.same_screen = True;
            XSendEvent(display, windows.constFirst(), True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
    }
    XFlush(display);
    return true;
}

int X11Windows::requestClose(const QByteArray& title) const
{
    Display* display = m_connection->display;
    const auto windows = windowsTitled(display, title);
    for (const Window window : windows) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        // A WM_PROTOCOLS message holding WM_DELETE_WINDOW is the ICCCM close request a window
        // manager sends; the returned count says how many windows were asked, not how many closed.
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    XFlush(display);
    return int(windows.size());
}

int X11Windows::destroy(const QByteArray& title) const
{
    Display* display = m_connection->display;
    const auto windows = windowsTitled(display, title);
    for (const Window window : windows)
        XDestroyWindow(display, window);
    // XSync, unlike XFlush, waits until the server has handled the destroys, so the windows are
    // gone before the caller starts timing the program's end.
    XSync(display, False);
    return int(windows.size());
}
