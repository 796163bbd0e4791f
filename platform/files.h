#pragma once
// File-system helpers and the rules for names and extensions.

#include <string>

namespace kinemo {

/// What FileType finds at a path: nothing, a file, or a folder.
enum FileKind { FILE_NONE = 0, FILE_REGULAR = 1, FILE_DIRECTORY = 2 };

/// What a path names: FILE_NONE, FILE_REGULAR or FILE_DIRECTORY.
int FileType(const std::string& path);
/// Copies the regular file src over dst (replacing dst only once the copy is complete); 1 on
/// success, 0 with errno set otherwise.
int CopyFile(const std::string& src, const std::string& dst);
/// Deletes a file; 1 on success.
int DeleteFile(const std::string& path);
/// The path made absolute against the working directory (no symlink resolution).
std::string AbsolutePath(const std::string& path);
/// The text from the last "." on, when no "/" follows that dot; "" otherwise.
std::string ExtractExt(const std::string& name);
/// The name without its extension.
std::string StripExt(const std::string& name);
/// The last path component.
std::string StripDir(const std::string& path);
/// The folder holding the running program, without a trailing "/".
std::string AppDir();

}  // namespace kinemo
