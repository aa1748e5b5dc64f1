/*
 * Hashes, checks and generates passwords with libsodium, each function first making sure the
 * library is initialised.
 */
#include "Passwords.h"

#include "IErrors.h"

#include <QCoreApplication>
#include <sodium.h>

namespace {
void EnsureSodium()
{
    // Initialisation runs once per process and its outcome is kept, so after a failure each later
    // call raises again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw EIError(QCoreApplication::translate("Passwords", "Knjižnice za gesla ni mogoče zagnati."));
}
} // namespace

QString Passwords::Hash(const QString& password)
{
    EnsureSodium();
    QByteArray clear = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(out, clear.constData(), size_t(clear.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                         crypto_pwhash_ALG_ARGON2ID13);
    // Wipes the UTF-8 copy before the result is checked, so the error path does not leave it in
    // memory.
    sodium_memzero(clear.data(), size_t(clear.size()));
    if (rc != 0)
        throw EIError(QCoreApplication::translate("Passwords", "Gesla ni mogoče zašifrirati (premalo pomnilnika)."));
    return QString::fromLatin1(out);
}

bool Passwords::Verify(const QString& hash, const QString& password)
{
    EnsureSodium();
    const QByteArray h = hash.toLatin1();
    // Other hash formats are refused here, before libsodium sees them.
    if (!h.startsWith("$argon2id$"))
        return false;
    QByteArray clear = password.toUtf8();
    const bool ok = crypto_pwhash_str_verify(h.constData(), clear.constData(), size_t(clear.size())) == 0;
    sodium_memzero(clear.data(), size_t(clear.size()));
    return ok;
}

QString Passwords::Generate(int length)
{
    EnsureSodium();
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    // The size less one leaves out the closing zero byte. randombytes_uniform picks each index
    // with equal chance, which a plain remainder would not.
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}
