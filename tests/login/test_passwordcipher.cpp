// Vectors computed independently with the openssl command line:
//   key = sha1(first n bytes of UTF-16LE(phrase)) || 00000000
//   iv  = des-ede3 (ECB) of eight zero bytes under key
//   b64 = base64(des-ede3-cfb8(UTF-16LE(password), key, iv))
// then the Base64 characters packed two per character, the first in the low byte.
#include "login/passwordcipher.h"

#include <gtest/gtest.h>
#include <initializer_list>

using namespace zadu;

namespace {
QString units(std::initializer_list<char16_t> u)
{
    QString s;
    for (char16_t c : u)
        s.append(QChar(c));
    return s;
}
const QString kFiller = units({0x3D3D});
} // namespace

TEST(PasswordCipher, MatchesVectorsFromTheOpensslCommandLine)
{
    struct Case
    {
        QString phrase, plain, stored;
    } cases[] = {
        // 7 characters: Base64 "RvguyZAohXqPYQzKuy4=" fills 10 characters, 2 filler.
        {"ZaDu2026", "1234567",
         units({0x7652, 0x7567, 0x5A79, 0x6F41, 0x5868, 0x5071, 0x5159, 0x4B7A, 0x7975, 0x3D34}) + kFiller + kFiller},
        // 2 characters: "NgtDNg==".
        {"ZaDu2026", "AB", units({0x674E, 0x4474, 0x674E, 0x3D3D})},
        // 4 characters (one more than a multiple of three): "NgtDNrGJNXk=" + 2 filler.
        {"ZaDu2026", "ABCD", units({0x674E, 0x4474, 0x724E, 0x4A47, 0x584E, 0x3D6B}) + kFiller + kFiller},
        // Turkish letters travel as UTF-16LE: "KSKD6qyzkTn1r4Bf".
        {"ZaDu2026", QStringLiteral("ŞİFRE1"), units({0x534B, 0x444B, 0x7136, 0x7A79, 0x546B, 0x316E, 0x3472, 0x6642})},
        // 9 characters: "RvguyZAohXqPYQzKuy5v/3PW"; the CFB stream starts like "1234567".
        {"ZaDu2026", "123456789",
         units({0x7652, 0x7567, 0x5A79, 0x6F41, 0x5868, 0x5071, 0x5159, 0x4B7A, 0x7975, 0x7635, 0x332F, 0x5750})},
        // A phrase with Turkish letters: only its first 8 UTF-16LE bytes make the key.
        {QStringLiteral("Ğüzel-Ş1"), QStringLiteral("çay"), units({0x4578, 0x564B, 0x634F, 0x6975})},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EncipherPassword(c.plain, c.phrase), c.stored) << c.plain.toStdString();
        EXPECT_EQ(DecipherPassword(c.stored, c.phrase), c.plain) << c.plain.toStdString();
    }
}

TEST(PasswordCipher, StoredWidthFollowsThePasswordLength)
{
    // 7 characters -> 12 stored; 10 characters -> 16, which no longer fits SIFRESI (15).
    const struct
    {
        int n, width;
    } cases[] = {{1, 4}, {3, 4}, {4, 8}, {6, 8}, {7, 12}, {9, 12}, {10, 16}};
    for (const auto &c : cases) {
        const QString plain = QString(c.n, QLatin1Char('7'));
        const QString stored = EncipherPassword(plain, "ZaDu2026");
        EXPECT_EQ(stored.size(), c.width) << c.n;
        EXPECT_EQ(DecipherPassword(stored, "ZaDu2026"), plain) << c.n;
    }
}

TEST(PasswordCipher, OnlyTheFirstHalfOfThePhraseCounts)
{
    // n bytes of a UTF-16LE phrase of n characters are its first n/2 characters.
    EXPECT_EQ(EncipherPassword("SIFRE", "ABCDxxxx"), EncipherPassword("SIFRE", "ABCDyyyy"));
    EXPECT_NE(EncipherPassword("SIFRE", "ABCDxxxx"), EncipherPassword("SIFRE", "ABCExxxx"));
}

TEST(PasswordCipher, BrokenStoredTextIsNotAPassword)
{
    EXPECT_EQ(DecipherPassword(QString(), "ZaDu2026"), QString());
    EXPECT_EQ(DecipherPassword(units({0x2121, 0x2121}), "ZaDu2026"), std::nullopt); // "!!!!" is not Base64
    // A wrong phrase deciphers to some other text, never the password.
    const QString stored = EncipherPassword("1234567", "ZaDu2026");
    EXPECT_NE(DecipherPassword(stored, "Other123"), QString("1234567"));
}
