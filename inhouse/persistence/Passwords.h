#pragma once
// Password hashes: argon2id strings made by libsodium. The clear text lives
// only as long as the call; nothing here logs or keeps it.
#include <QString>

namespace Passwords {
// Raises EIError when hashing fails (out of memory).
QString Hash(const QString& password);
// False for a wrong password or a hash that is not an argon2id string.
bool Verify(const QString& hash, const QString& password);
// A random password of letters and digits, for a generated demo login.
QString Generate(int length = 14);
} // namespace Passwords
