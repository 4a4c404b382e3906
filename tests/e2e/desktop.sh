# The steps that the walks through the real program share: finding, waiting for and answering its windows, and
# starting and ending it. Sourced by a walk that has set `partora` (the program) and `log` (its output).
walk=${0##*/}
pid=
fail() {
    echo "$walk: $1"
    xdotool search --onlyvisible --name . getwindowname %@ || true
    cat "$log"
    [[ -z ${PARTORA_PICTURES:-} ]] || import -window root "$PARTORA_PICTURES/$walk.png"
    exit 1
}
trap '[[ -z $pid ]] || kill "$pid"' EXIT
set -E
trap 'trap - ERR; fail "the step on line $LINENO failed"' ERR

# within SECONDS COMMAND...: whether COMMAND succeeds within that time.
within() {
    local deadline=$((SECONDS + $1))
    until "${@:2}" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# await WHAT COMMAND...
await() {
    within 60 "${@:2}" || fail "waited in vain for $1"
}

shown() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
gone() { ! shown "$1"; }
# An open menu is an unnamed popup of the program.
menu_open() { shown '^partora$'; }

take_focus() {
    window=$(shown "$1" | tail -n 1) && xdotool windowactivate "$window" && [[ $(xdotool getactivewindow) == "$window" ]]
}
activate() { await "the window $1" take_focus "$1"; }

# A plain message box is titled "Message", or has no title, or one of blanks.
is_box_title() { [[ -z ${1// /} || $1 == Message ]]; }
has_box_focus() { title=$(xdotool getactivewindow getwindowname 2>/dev/null) && is_box_title "$title"; }
has_frame_focus() { title=$(xdotool getactivewindow getwindowname 2>/dev/null) && ! is_box_title "$title"; }
# The program's plain message box that is shown, if any.
box() {
    local w
    for w in $(xdotool search --onlyvisible --classname '^partora$' 2>/dev/null); do
        title=$(xdotool getwindowname "$w" 2>/dev/null) && is_box_title "$title" || continue
        echo "$w"
    done
}
box_shown() { [[ -n $(box) ]]; }
no_box() { [[ -z $(box) ]]; }
# A box can come up behind the window that asked for it, so it is given the focus first.
box_focused() {
    has_box_focus && return
    local shown_box
    shown_box=$(box | tail -n 1) && [[ -n $shown_box ]] || return 1
    xdotool windowactivate "$shown_box" 2>/dev/null
    has_box_focus
}
# confirm: presses Return on the message box that is to come.
confirm() {
    await "a message box" box_focused
    xdotool key Return
    await "the box to close" has_frame_focus
}

# choose_file TITLE PATH: in a file chooser. Its completion can take the first Return. The chooser checks the path
# before it answers, and a Return that comes meanwhile starts the check anew, so the next Returns are given time to be
# answered: the chooser closes, or tells in a box what is wrong.
choose_file() {
    local attempt wait=3
    activate "$1"
    xdotool key ctrl+l
    xdotool type "$2"
    for attempt in 1 2 3 4; do
        xdotool key Return
        if ! within "$wait" chooser_answered "$1"; then
            wait=20
            continue
        fi
        ((attempt == 1)) || echo "$walk: the file chooser $1 took Return $attempt"
        gone "$1" && return
        fail "the file chooser $1 did not take $2 and shows a box"
    done
    fail "the file chooser $1 did not take $2"
}
chooser_answered() { gone "$1" || box_shown; }

# normal_layout: the program starts in the normal layout, the tree filling the main window at its first place, as a
# user who has left the media view starts it. A first start shows the media view.
normal_layout() {
    mkdir -p "$HOME/.config/zizazev"
    printf '[windows/TDFEditor]\nx=50\ny=50\nw=250\nh=700\nMMView=0\n' >>"$HOME/.config/zizazev/settings.ini"
}

start() {
    "$partora" "$@" &>>"$log" &
    pid=$!
    await "the main window" shown '^TALVO Editor$'
    main=$(shown '^TALVO Editor$' | head -n 1)
}

# leave [KEY]: ends the program with File > Exit, or with that key (the media view has no menu bar: alt+F4 asks the
# window manager to close the main window).
leave() {
    local status=0
    local attempt
    local keys=(alt+f x)
    [[ -z ${1:-} ]] || keys=("$1")
    # The program refuses an Exit while it is still writing the package. The walks wait for that to end, but should
    # the Exit come too early, it is told, and given once more.
    for attempt in 1 2; do
        await "the main window" main_window
        xdotool key "${keys[@]}"
        within 15 gone '^TALVO Editor$' && break
        echo "$walk: the program did not end at the first Exit"
        [[ -z ${PARTORA_PICTURES:-} ]] || import -window root "$PARTORA_PICTURES/${walk}_exit.png"
    done
    await "the program to end" gone '^TALVO Editor$'
    wait "$pid" || status=$?
    pid=
    [[ $status == 1 ]] || fail "ended with status $status"
    ! grep -q Sanitizer "$log" || fail "a sanitizer has complained"
}

main_menu() {
    await "the main window" main_window
    xdotool key "alt+$1" "$2"
}

# The main window, found when the program starts: another frame may later carry the same title.
main_window() {
    window=$main && xdotool windowactivate "$window" 2>/dev/null && [[ $(xdotool getactivewindow) == "$window" ]]
}

# open_main_score [ROWS]: the main score is the first item of Symbolic, the sixth row below the root, or the seventh
# when the package has a classification. The root row is clicked and the tree's own keys step down to the score: the
# rows' heights are the tree's business. The tree is filled anew just after a package opens, and keys that come before
# that select nothing, so the walk is tried again until the score opens.
open_main_score() {
    local attempt rows=${1:-6}
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        await "the main window" main_window
        xdotool mousemove --window "$main" 110 38 click 1
        sleep 0.5
        xdotool key Home
        xdotool key --repeat "$rows" --delay 50 Down
        xdotool key Return
        if within 20 shown '^Main Score'; then
            activate '^Main Score'
            score=$window
            return
        fi
    done
    fail "the main score did not open"
}
