# Driving Wine's virtual desktop on the X display with real pointer input (xdotool), and reading
# the probe's answers: sourced by tools/screenshots and tests/e2e/common.sh, inside
# tools/wine-session.

# One key of the probe's key=value output.
value() { sed -n "s/^$1=//p"; }

# Polls a command until it succeeds, for at most $1 seconds; its last try's status.
wait_for() {
    local seconds=$1; shift
    local deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# Wine's screen is the virtual desktop's X window; find where that window lies on the X screen.
desk_x=0 desk_y=0
find_desktop() {
    local id geometry
    id=$(xdotool search --name -- '- Wine desktop$' 2>/dev/null | head -n 1)
    [[ -n $id ]] || return 1
    geometry=$(xdotool getwindowgeometry --shell "$id") || return 1
    desk_x=$(value X <<<"$geometry")
    desk_y=$(value Y <<<"$geometry")
}

# The pointer to x,y of Wine's screen.
pointer_x=0 pointer_y=0
move_to() {
    xdotool mousemove $((desk_x + $1)) $((desk_y + $2))
    pointer_x=$1 pointer_y=$2
}
# Moves from where the pointer is to x,y in small steps ($3, 8 by default), so that Wine sees
# the motion.
glide() {
    local x0=$pointer_x y0=$pointer_y x1=$1 y1=$2 steps=${3:-8} i
    for ((i = 1; i <= steps; ++i)); do
        move_to $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
        sleep 0.03
    done
}

# The name of the pointer the X server shows (XFixes): Wine gives the system pointers the X
# cursor names, left_ptr for the arrow, not-allowed for the "unavailable" one. X's screen capture
# leaves the pointer out, so it is read this way.
pointer_shape() {
    python3 -c '
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
xfixes = ctypes.CDLL("libXfixes.so.3")
class Image(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("serial", ctypes.c_ulong), ("pixels", ctypes.c_void_p), ("atom", ctypes.c_ulong),
                ("name", ctypes.c_char_p)]
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(Image)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
image = xfixes.XFixesGetCursorImage(display) if display else None
if not image or not image.contents.name:
    sys.exit(1)
print(image.contents.name.decode())
'
}
