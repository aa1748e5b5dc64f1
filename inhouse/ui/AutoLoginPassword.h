#pragma once
// The password of an auto-login, read from a file named on the command line
// (--autologin-password-file=FILE). A password in the environment would stay
// readable in /proc/PID/environ for the whole run; a file that only its owner
// can read keeps it to that user.
#include <QString>

// The program parameter that names the file.
inline constexpr const char* cAutoLoginPasswordFileParam = "autologin-password-file";

struct TAutoLoginPassword {
    QString Password;  // the file's first line, without its line end
    QString Error;     // why the file was refused; empty when the password is usable
};

// Refuses a file that is missing, not a regular file, not owned by this user,
// open to its group or to others, or empty.
TAutoLoginPassword ReadAutoLoginPassword(const QString& path);
