// The families of built-in bodies. Each family binds its bodies to keyword rows by name in a
// constant table of its own; the keyword table takes its handlers from these at start-up.
#pragma once
#include <span>

#include "script/params.h"

namespace yorv::builtins {

using Bindings = std::span<const script::BuiltinBinding>;

Bindings InterpreterBuiltins(); // script/own_builtins.cpp: option, error state, variable queries
Bindings LibraryBuiltins();     // script/library_builtins.cpp: loadlib, calllibfunc, ...
Bindings StringBuiltins();      // builtins/string_builtins.cpp: strings, numbers, arrays, text
Bindings CodecBuiltins();       // builtins/codec_builtins.cpp: encode, decode, digests, encryption
Bindings XmlBuiltins();         // builtins/xml_builtins.cpp: xmlparse, xmlfetch, xpath$, xmlstrip, ...
Bindings FileBuiltins();        // builtins/file_builtins.cpp: fopen, fread$, flist, fcopy, profiles, ...
Bindings DeviceBuiltins();      // builtins/device_builtins.cpp: devopen, devread, deverror$, ...
Bindings DateBuiltins();        // builtins/date_builtins.cpp: dates, clock, random numbers
Bindings OsBuiltins();          // host/os_builtins.cpp: setosvar, getosvar$, os_exec, playsound
Bindings DrawBuiltins();        // gfx/gfx_builtins.cpp: drawing, text, fonts, icons
Bindings ImageBuiltins();       // gfx/image_builtins.cpp: image arrays and sprites
Bindings StyleBuiltins();       // forms/style_builtins.cpp: loadcss, setstyle
Bindings PageBuiltins();        // forms/page_builtins.cpp: request$, loadedpage$, authsuccess, ...
Bindings FormDataBuiltins();    // forms/form_data_builtins.cpp: getformdata, setformdata, getfld...
Bindings MessageBoxBuiltins();  // forms/message_box_builtins.cpp: msgbox, confirm
Bindings EventBuiltins();       // forms/event_builtins.cpp: setfocus, settimer, keyhandled, getkey, ...
Bindings JournalBuiltins();     // journal/journal_builtins.cpp: jrec, jstop, jstate, jsave, jload
Bindings PopupBuiltins();       // forms/popup_builtins.cpp: showdate, showcalc, loadmenu, showmenu, ...
Bindings DbBuiltins();          // db/db_builtins.cpp: db_exec, db_rsfetch, db_rsarray, db_setoption, ...
Bindings KeyboardBuiltins();    // forms/keyboard_builtins.cpp: loadkeyboard, showkeyboard, hidekeyboard, ...

// Every family, in one list.
std::span<const Bindings> AllFamilies();

} // namespace yorv::builtins
