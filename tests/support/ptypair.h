#pragma once

// A pseudo-terminal pair made by socat: the code under test opens one end (a reader or
// a register), the test writes to or reads from the other.

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace zadu::test {

class PtyPair
{
public:
    PtyPair()
    {
        proc_.setProgram("socat");
        proc_.setArguments({"-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"});
        proc_.start();
        if (!proc_.waitForStarted(5000))
            return;
        static const QRegularExpression re("PTY is (\\S+)");
        QString err;
        for (int i = 0; i < 50 && ends_.size() < 2; ++i) {
            proc_.waitForReadyRead(100);
            err += QString::fromLocal8Bit(proc_.readAllStandardError());
            ends_.clear();
            for (auto it = re.globalMatch(err); it.hasNext();)
                ends_ << it.next().captured(1);
        }
        // socat accepts connections only once both ends exist; give it a moment.
        QTest::qWait(100);
    }
    ~PtyPair()
    {
        proc_.terminate();
        proc_.waitForFinished(2000);
    }
    bool ok() const { return ends_.size() == 2; }
    // The end the program under test opens.
    QString programEnd() const { return ends_.value(0); }
    // The end the test plays the device on.
    QString deviceEnd() const { return ends_.value(1); }

private:
    QProcess proc_;
    QStringList ends_;
};

} // namespace zadu::test
