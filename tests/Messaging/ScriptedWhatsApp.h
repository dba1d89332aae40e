/*
 * The tree and the key poster share one inner fixture tree. The keys read and rewrite the message
 * field through the tree, so text set through AXSelectedText or pasted from the clipboard is
 * exactly what a later send records. Everything the tree does not handle itself is passed to the
 * inner tree unchanged.
 */
#pragma once

#include "MessagingTesting.h"
#include "Platform/KeyPoster.h"

#include <QClipboard>
#include <QGuiApplication>

// The WhatsApp desktop application as the driver meets it: its window from a tree fixture, a
// message field that takes "AXSelectedText" as typing (unless told not to), Command-V pasting
// the clipboard, Return sending and emptying the field while WhatsApp is in front. `sent` keeps
// what Return sent.
class ScriptedWhatsAppTree final : public AccessibilityTree
{
public:
    explicit ScriptedWhatsAppTree(FakeAccessibilityTree &inner) : m_inner(inner) {}

    // Clear this so AXSelectedText writes fall through to the inner tree instead of typing into
    // the field.
    bool takesSelectedText = true;

    bool isTrusted() const override { return m_inner.isTrusted(); }
    AXElement application(qint32 pid) override { return m_inner.application(pid); }
    std::optional<AXValue> attribute(const AXElement &element, const QString &name) override
    {
        return m_inner.attribute(element, name);
    }
    int setAttribute(const AXElement &element, const QString &name, const AXValue &value) override
    {
        if (name == QLatin1String("AXSelectedText") && takesSelectedText) {
            // The value must hold a QString; std::get throws std::bad_variant_access for any other
            // alternative.
            type(std::get<QString>(value));
            return AXError::success;
        }
        return m_inner.setAttribute(element, name, value);
    }
    int performAction(const AXElement &element, const QString &action) override
    {
        return m_inner.performAction(element, action);
    }
    QStringList actionNames(const AXElement &element) override { return m_inner.actionNames(element); }

    QString fieldValue()
    {
        const std::optional<AXValue> value = m_inner.attribute(m_inner.element("field"), "AXValue");
        // A field without an AXValue reads as an empty string, so typing into it starts from
        // nothing.
        return value ? std::get<QString>(*value) : QString();
    }
    void setFieldValue(const QString &text)
    {
        m_inner.applyEffect(QJsonObject{{"set", "AXValue"}, {"value", text}, {"target", "field"}});
    }
    // Typing appends: "ab" followed by "c" leaves "abc".
    void type(const QString &text) { setFieldValue(fieldValue() + text); }

private:
    FakeAccessibilityTree &m_inner;
};

class ScriptedWhatsAppKeys final : public KeyPoster
{
public:
    ScriptedWhatsAppKeys(ScriptedWhatsAppTree &tree, Workspace &workspace, Scheduler &clock)
        : m_tree(tree), m_workspace(workspace), m_clock(clock)
    {
    }

    bool sendEmptiesField = true;
    QStringList sent;
    QList<FakeKeyPoster::Press> presses;

    bool isAvailable() const override { return true; }
    bool postKeyPress(quint16 keyCode, quint64 flags) override
    {
        // Every press is logged with the clock's uptime, including presses the app never sees.
        presses.append({keyCode, flags, m_clock.uptime()});
        const std::optional<RunningApplication> front = m_workspace.frontmostApplication();
        // Presses act only while the frontmost application has this bundle identifier. Otherwise
        // they still report success but change nothing.
        if (!front || front->bundleIdentifier != QLatin1String("net.whatsapp.WhatsApp"))
            return true;
        // This key code with this modifier flag appends the current clipboard text to the field.
        if (keyCode == 9 && flags == 0x100000)
            m_tree.type(QGuiApplication::clipboard()->text());
        // This key code with no flags records the field as sent and empties it. With
        // sendEmptiesField cleared, nothing is recorded and the field keeps its text.
        if (keyCode == 36 && flags == 0 && sendEmptiesField) {
            sent << m_tree.fieldValue();
            m_tree.setFieldValue(QString());
        }
        return true;
    }

private:
    ScriptedWhatsAppTree &m_tree;
    Workspace &m_workspace;
    Scheduler &m_clock;
};
