#pragma once

#include "Messaging/ReplyServices.h"
#include "Platform/FakeAccessibilityTree.h"
#include "Platform/FakeKeyPoster.h"
#include "Platform/Workspace.h"
#include "Support/VirtualScheduler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

// A desk for the WhatsApp senders: a virtual clock, a scripted accessibility tree, a workspace
// with WhatsApp (pid 700) and a text editor (pid 300) running, and a key poster that records.
struct MessagingDesk
{
    static constexpr qint32 whatsAppPid = 700;
    static constexpr qint32 editorPid = 300;

    MessagingDesk()
    {
        Scheduler::setShared(&clock);
        workspace.addApplication({editorPid, QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, false});
        workspace.addApplication(whatsApp());
        workspace.installed << QStringLiteral("net.whatsapp.WhatsApp");
        workspace.setFrontmost(editorPid);
    }
    ~MessagingDesk() { Scheduler::setShared(nullptr); }

    static RunningApplication whatsApp()
    {
        return {whatsAppPid, QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("WhatsApp"), {}, false};
    }
    std::optional<RunningApplication> editor() { return workspace.runningApplication(editorPid); }

    // The WhatsApp application node in the tree fixture's JSON.
    void loadWhatsApp(const QByteArray &node)
    {
        const QByteArray text = "{\"trusted\": true, \"applications\": {\"700\": " + node + "}}";
        QJsonParseError error;
        const QJsonObject fixture = QJsonDocument::fromJson(text, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        ASSERT_TRUE(tree.load(fixture)) << tree.error().toStdString();
    }

    ReplyServices services()
    {
        ReplyServices s;
        s.scheduler = &clock;
        s.workspace = &workspace;
        s.accessibility = &tree;
        s.keys = &keys;
        return s;
    }

    VirtualScheduler clock;
    FakeAccessibilityTree tree;
    RecordingWorkspace workspace;
    FakeKeyPoster keys{&clock};
};
