// File names and paths of the application: the window title, safe file names, free names in a
// folder, and what may be handed to the system's "open".
#pragma once
#include <string>
#include <string_view>

#include "shell/filesys.h"
#include "win/safe.h"
#include "win/win32.h"

namespace kel {

extern const char* const kAppTitle;      // "Kelmora — составление расписания"
extern const char* const kDefaultName;   // "Расписание"
extern const char* const kDefaultSchool; // "Моя школа"

// The part after the last slash or backslash.
std::string fileName(std::string_view path);
// The file name without its extension (from its last "."); a name without "." stays whole.
std::string fileStem(std::string_view path);

// The main window's title for the project's file (empty: no file yet).
std::string titleFor(std::string_view path);

// A name that can stand as a file name: the characters \ / : * ? " < > | « » and control
// characters removed, white space trimmed, at most 100 characters, never a reserved device
// name (CON, NUL, COM1 ...). May be empty.
std::string safeName(std::string_view text);
// The first of folder/base.kmr, folder/base (2).kmr, ... that does not exist, base being
// safeName(name) or "Расписание".
std::string uniquePath(FileSys& fs, std::string_view folder, std::string_view name);

// The name of a project's first file: the school's, or "Расписание" for an empty school name
// or the default one.
std::string firstSaveName(std::string_view school);
// The name "Сохранить копию" proposes: "<file> — копия.kmr" with a file, else the school's name.
std::string saveAsName(std::string_view path, std::string_view school);

// What the program may hand to the system's "open": a fixed https or mailto address, or a file
// that a command has just written with the extension it expected.
bool mayOpenAddress(std::string_view address);
bool mayOpenFile(std::string_view path, std::string_view ext);

}  // namespace kel
