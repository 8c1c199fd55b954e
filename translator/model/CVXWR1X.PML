! The sample product model: the menus that old macros walk, and how they spell their keywords.
! These menus are invented. See docs/model-language.md for how to describe your own.

! What is left in a cell whose keys all went into a command that ends further down.
define BlankCellNoOperation "{--}"

menu Main
f sub(File)
e sub(Edit),Fallback("{unfinished edit}")
s sub(Sheet),Fallback("{unfinished sheet}")
l sub(Look),Fallback("{unfinished look}")
c sub(Chart),Fallback("{unfinished chart}")
x sub(Leave)
endmenu

! ---- File ----

menu File
n Term(-1)                              ! Begin a new worksheet
s sub(Save),SubDefault("o")
b sub(Bring),SubDefault("o"),Fallback("{fetch}")
w Term(-1)                              ! Wind the tape back
endmenu

dialog Save
n GetFile(0),pop(),Fallback("{keep}")   ! Name
o Term(-1)
endmenu

dialog Bring
n GetFile(0),pop()                      ! Name
g CheckBox(0)                           ! Guard against changes
o Term(-1)
endmenu

! ---- Edit ----

menu Edit
b Term(-1)                              ! Take the last step back
w sub(Wipe),SubDefault("o")
m sub(Move),SubDefault("o")
endmenu

dialog Wipe
r GetRA(0),pop()                        ! Range
o Term(-1)
endmenu

dialog Move
f GetRA(0),pop()                        ! From
t GetRU(1),pop()                        ! To
o Term(-1)
endmenu

! ---- Sheet ----

menu Sheet
a Term(-1)                              ! Add a sheet
t sub(Tag),SubDefault("o")
endmenu

dialog Tag
n GetName(0),pop()                      ! Name
r GetRA(1),pop()                        ! Range
o Term(-1)
endmenu

! ---- Look ----

menu Look
p sub(Place),SubDefault("o")
h sub(Heavy),SubDefault("o")
endmenu

dialog Place
l sub(Side),SetKeys("mr")               ! The keys of the box work from the dialog too
o Term(-1)
endmenu

groupbox Side
l pop()                                 ! Left
m pop()                                 ! Middle
r pop()                                 ! Right
endmenu

dialog Heavy
h TriState(0)                           ! Light, heavy, or as it is
o Term(-1)
endmenu

! ---- Chart ----
! Esc in a dialog under GW_Graph comes back to it by way of the fifth pull-down, that one's second
! item, and the first item there.

menu Chart
n Term(-1)                              ! Draw a new chart
w sub(Which)                            ! Work on a chart
endmenu

menu Which
c sub(GW_Graph)                         ! The current one
endmenu

menu GW_Graph
c sub(Caption),SubDefault("o")
r Term(-1)                              ! Redraw
endmenu

dialog Caption
t GetEdit(0),pop()                      ! Text
o Term(-1)
endmenu

! ---- Exit ----

menu Leave
y Term(-1)                              ! Yes
n Term(-1)                              ! No
endmenu

! ---- Keywords ----

! The menu key
key alt "alt"
key mb "mb"
key menubar "menubar"

! Command keys
key edit "edit"
key name "name"
key abs "abs"
key goto "goto"
key window "window"
key query "query"
key table "table"
key calc "calc"
key graph "graph"
key esc "esc"
key escape "escape"
key bs "bs"
key backspace "backspace"
key del "del"
key delete "delete"
key ins "ins"
key insert "insert"
key zoom "zoom"
key clearentry "clearentry"
key ce "ce"
key system "system"

! Direction keys
key down "down"
key d "d"
key up "up"
key u "u"
key left "left"
key l "l"
key right "right"
key r "r"
key home "home"
key end "end"
key pgup "pgup"
key pgdn "pgdn"
key bigleft "bigleft"
key bigright "bigright"
key file "file"
key firstcell "firstcell"
key fc "fc"
key firstfile "firstfile"
key ff "ff"
key lastcell "lastcell"
key lc "lc"
key lastfile "lastfile"
key lf "lf"
key nextfile "nextfile"
key nf "nf"
key nextsheet "nextsheet"
key ns "ns"
key prevfile "prevfile"
key pf "pf"
key prevsheet "prevsheet"
key ps "ps"
key tab "tab"
key backtab "backtab"

! Flow of control
key branch "branch"
key dispatch "dispatch"
key for "for"
key onerror "onerror"
key menubranch "menubranch"
key menucall "menucall"
key forbreak "forbreak"
key if "if"
key quit "quit"
key restart "restart"
key return "return"
key app1 "app1"
key app2 "app2"
key app3 "app3"
key app4 "app4"
key addin "addin"
key break "break"

! All others
key beep "beep"
key indicate "indicate"
key paneloff "paneloff"
key panelon "panelon"
key windowson "windowson"
key windowsoff "windowsoff"
key ? "?"
key breakoff "breakoff"
key breakon "breakon"
key getlabel "getlabel"
key getnumber "getnumber"
key look "look"
key wait "wait"
key define "define"
key blank "blank"
key contents "contents"
key let "let"
key put "put"
key recalc "recalc"
key recalccol "recalccol"
key close "close"
key filesize "filesize"
key getpos "getpos"
key open "open"
key read "read"
key readln "readln"
key setpos "setpos"
key write "write"
key writeln "writeln"
key get "get"
key appendbelow "appendbelow"
key appendright "appendright"
key bordersoff "bordersoff"
key borderson "borderson"
key form "form"
key frameoff "frameoff"
key frameon "frameon"
key graphoff "graphoff"
key graphon "graphon"
key anchor "anchor"
key app-adjust "app-adjust"
key app-state "app-state"
key dde-advise "dde-advise"
key dde-close "dde-close"
key dde-execute "dde-execute"
key dde-open "dde-open"
key dde-poke "dde-poke"
key dde-request "dde-request"
key dde-unadvise "dde-unadvise"
key dde-use "dde-use"
key edit-clear "edit-clear"
key edit-copy "edit-copy"
key edit-copy-graph "edit-copy-graph"
key edit-cut "edit-cut"
key edit-paste "edit-paste"
key edit-paste-link "edit-paste-link"
key formbreak "formbreak"
key help "help"
key ifkey "ifkey"
key launch "launch"
key link-assign "link-assign"
key link-create "link-create"
key link-deactivate "link-deactivate"
key link-delete "link-delete"
key link-remove "link-remove"
key link-table "link-table"
key link-update "link-update"
key rollback "rollback"
key window-adjust "window-adjust"
key window-select "window-select"
key window-state "window-state"
key menu "menu"
key ~ "~"
key commit "commit"
key alert "alert"
key choosefile "choosefile"
key chooseitem "chooseitem"
key choosemany "choosemany"
key chooseone "chooseone"
key dialog "dialog"
key menucreate "menucreate"
key menuinsert "menuinsert"
key menureset "menureset"
key wgetformula "wgetformula"
key wgetlabel "wgetlabel"
key wgetnumber "wgetnumber"
