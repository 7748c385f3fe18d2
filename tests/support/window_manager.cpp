// The least of a window manager that the real-window tests need, since Xvfb has none:
//   window_manager            maps windows, grants their size requests and does what
//                             _NET_WM_STATE_FULLSCREEN asks, as desktops do;
//   window_manager close ID   asks window ID to close, as a title bar's close button does.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {
// What a _NET_WM_STATE message asks for, in its first data word.
enum StateAction { kRemove = 0, kAdd = 1, kToggle = 2 };

// The atoms both modes need. False makes the server create a name it does not know yet, so the
// lookup does not depend on another program having used it first.
struct Atoms {
    Atom state, fullscreen, supported, check, protocols, deleteWindow;
    explicit Atoms(Display* d)
        : state(XInternAtom(d, "_NET_WM_STATE", False)),
          fullscreen(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False)),
          supported(XInternAtom(d, "_NET_SUPPORTED", False)),
          check(XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False)),
          protocols(XInternAtom(d, "WM_PROTOCOLS", False)),
          deleteWindow(XInternAtom(d, "WM_DELETE_WINDOW", False)) {}
};

// Xlib's default handler ends the process on a protocol error. A window can vanish between its
// event and our request for it, and that must not take the manager down.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Asks the program to close its window itself, by a WM_PROTOCOLS message naming WM_DELETE_WINDOW;
// nothing is destroyed from here.
int requestClose(Display* d, Window window) {
    const Atoms atoms(d);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms.protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atoms.deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it selected.
    XSendEvent(d, window, False, NoEventMask, &event);
    // The process exits right after this, so the request must leave Xlib's buffer and be handled
    // by the server first.
    XSync(d, False);
    return 0;
}

// Windows made fullscreen, with the place they had before.
struct Placement {
    int x, y;
    unsigned width, height;
};

// The property is how a program reads back whether it is fullscreen, so it must change together
// with the window's size. Format 32 data is passed to Xlib as longs, which is the size of an Atom.
void setFullscreenState(Display* d, const Atoms& atoms, Window window, bool on) {
    if (on) {
        XChangeProperty(d, window, atoms.state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&atoms.fullscreen), 1);
    } else {
        XDeleteProperty(d, window, atoms.state);
    }
}

// True when the window already carries the fullscreen state, as a program may set it before
// mapping. A window without the property yields no items and so false. At most 32 atoms are read.
bool wantsFullscreen(Display* d, const Atoms& atoms, Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, atoms.state, 0, 32, False, XA_ATOM, &type, &format, &count,
                           &after, &data) != Success || data == nullptr) {
        return false;
    }
    bool found = false;
    for (unsigned long i = 0; i < count; ++i) {
        found = found || reinterpret_cast<Atom*>(data)[i] == atoms.fullscreen;
    }
    XFree(data);
    return found;
}

// Announces a window manager on the root window, then serves events without end; the process is
// stopped by a signal.
int manage(Display* d) {
    const Atoms atoms(d);
    const Window root = DefaultRootWindow(d);
    const int screen = DefaultScreen(d);
    const unsigned screenWidth = static_cast<unsigned>(DisplayWidth(d, screen));
    const unsigned screenHeight = static_cast<unsigned>(DisplayHeight(d, screen));
    // The redirect mask turns other clients' map and configure calls into requests to us, which
    // take effect only if we carry them out. The notify mask brings the DestroyNotify events.
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    // Programs look for these to know that a window manager is there.
    const Window check = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    XChangeProperty(d, root, atoms.check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    // The check window also points to itself, so a program that follows the root's property can
    // tell a live manager from a leftover id.
    XChangeProperty(d, check, atoms.check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    const Atom supported[] = {atoms.state, atoms.fullscreen};
    XChangeProperty(d, root, atoms.supported, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 2);
    XSync(d, False);
    // XDisplay::manageWindows blocks until it reads this word, so it comes after the sync, once
    // the redirect is in force. Into a pipe stdout is fully buffered, hence the flush.
    std::puts("ready");
    std::fflush(stdout);

    // Being in this map is what counts as fullscreen for the requests below.
    std::map<Window, Placement> fullscreen;
    auto goFullscreen = [&](Window window) {
        Window ignoredRoot;
        Placement before{};
        unsigned border, depth;
        XGetGeometry(d, window, &ignoredRoot, &before.x, &before.y, &before.width, &before.height,
                     &border, &depth);
        // The place is saved before the resize, which would otherwise be all there is to restore.
        fullscreen[window] = before;
        XMoveResizeWindow(d, window, 0, 0, screenWidth, screenHeight);
        setFullscreenState(d, atoms, window, true);
    };
    auto leaveFullscreen = [&](Window window) {
        const auto found = fullscreen.find(window);
        if (found == fullscreen.end()) return;
        // Copied, because the erase below invalidates the iterator.
        const Placement before = found->second;
        fullscreen.erase(found);
        XMoveResizeWindow(d, window, before.x, before.y, before.width, before.height);
        setFullscreenState(d, atoms, window, false);
    };
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        switch (event.type) {
            case MapRequest: {
                const Window window = event.xmaprequest.window;
                // Done before mapping, so the window first appears at full size.
                if (wantsFullscreen(d, atoms, window)) goFullscreen(window);
                XMapWindow(d, window);
                break;
            }
            case ConfigureRequest: {
                const XConfigureRequestEvent& request = event.xconfigurerequest;
                if (fullscreen.count(request.window) != 0) break;  // stays filling the screen
                XWindowChanges changes{};
                changes.x = request.x;
                changes.y = request.y;
                changes.width = request.width;
                changes.height = request.height;
                changes.border_width = request.border_width;
                changes.sibling = request.above;
                changes.stack_mode = request.detail;
                // The value mask tells the server which fields the client really set; the others
                // are ignored.
                XConfigureWindow(d, request.window, static_cast<unsigned>(request.value_mask),
                                 &changes);
                break;
            }
            case ClientMessage: {
                const XClientMessageEvent& message = event.xclient;
                if (message.message_type != atoms.state) break;
                const Atom first = static_cast<Atom>(message.data.l[1]);
                // One message may change two states at once, so either word can name fullscreen.
                const Atom second = static_cast<Atom>(message.data.l[2]);
                if (first != atoms.fullscreen && second != atoms.fullscreen) break;
                const bool isOn = fullscreen.count(message.window) != 0;
                const long action = message.data.l[0];
                // A toggle (2) on a window not in the map gives on = true and enters fullscreen; a
                // second one finds isOn true, gives false and leaves. Adding twice does nothing,
                // so the saved place is not overwritten with the screen's size.
                const bool on = action == kAdd || (action == kToggle && !isOn);
                if (on && !isOn) goFullscreen(message.window);
                if (!on && isOn) leaveFullscreen(message.window);
                break;
            }
            case DestroyNotify:
                // The server may reuse the id for a new window, which must not start out as
                // fullscreen here.
                fullscreen.erase(event.xdestroywindow.window);
                break;
            default:
                break;
        }
        XFlush(d);
    }
}
}  // namespace

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 1;
    XSetErrorHandler(ignoreErrors);
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
        // Base 0 accepts both the decimal ids xdotool prints and hexadecimal ones with 0x.
        return requestClose(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    }
    return manage(d);
}
