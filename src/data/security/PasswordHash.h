#pragma once

#include <QString>

namespace edvora {

// Salted, deliberately slow password hashes (Argon2id through libsodium).
// The stored form is libsodium's self-describing string ("$argon2id$v=19$m=...,
// t=...,p=...$salt$hash"), so the cost can be raised later without breaking
// what is already stored. Passwords and their hashes never go into SQL text or
// a log: bind the stored form as a value.
namespace PasswordHash {

// The stored form of a password; empty only if the library could not be
// started or ran out of memory.
QString hash(const QString &password);

// True when `password` matches `stored` (compared in constant time). False for
// anything that is not a stored form of ours.
bool verify(const QString &password, const QString &stored);

// True when `stored` is one of our hashes but made with a lower cost than
// hash() uses today, so it should be replaced at the next successful check.
bool needsRehash(const QString &stored);

// True when `stored` looks like a hash made by hash().
bool isHash(const QString &stored);

} // namespace PasswordHash

} // namespace edvora
