#pragma once

// A card reader delivers card numbers as text to the screen that waits for one.

#include <QObject>
#include <QString>

namespace zadu {

class CardReader : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CardReader() override = default;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

signals:
    void cardRead(const QString &number);
};

} // namespace zadu
