// The contactless reader against a smart-card service that has no reader at all: the
// start fails with the reason in the log and nothing is read.

#include "devices/piccreader.h"
#include "support/virtualcard.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zadu;
using namespace zadu::test;

TEST(PiccNoReader, StartStopsAndLogsThatNoReaderIsThere)
{
    PcscdService &s = PcscdService::instance(false);
    if (!s.ok()) {
        if (PcscdService::required())
            FAIL() << "CI=true but the smart-card service cannot run: " << s.why().toStdString();
        GTEST_SKIP() << "smart-card service not available: " << s.why().toStdString();
    }
    PiccCardReader reader(makePcscService());
    QStringList log;
    QObject::connect(&reader, &PiccCardReader::logged,
                     [&](const QString &l, bool error) { log << (error ? "E " : "I ") + l; });
    QSignalSpy reads(&reader, &CardReader::cardRead);
    EXPECT_FALSE(reader.start());
    EXPECT_FALSE(reader.started());
    EXPECT_FALSE(reader.timerActive());
    EXPECT_EQ(log, QStringList {QStringLiteral("E Takılı kart okuyucu yok.")});
    // "Kart Oku" tries the start again and stops the same way.
    reader.readCard();
    EXPECT_FALSE(reader.reading());
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(reads.count(), 0);
}
