#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether Option (Alt) is held, for the hidden diagnostics row: read once from the keyboard when
// made, then followed through the application's own key events while it exists. Main thread.
class OptionKeyWatcher : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool optionDown READ optionDown NOTIFY optionDownChanged)

public:
    explicit OptionKeyWatcher(QObject *parent = nullptr);
    ~OptionKeyWatcher() override;

    bool optionDown() const { return m_optionDown; }

Q_SIGNALS:
    void optionDownChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setOptionDown(bool down);

    bool m_optionDown = false;
    bool m_installed = false;
};
