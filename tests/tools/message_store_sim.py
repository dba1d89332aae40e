#!/usr/bin/python3
"""Builds the stores that Messages, Mail, Outlook and WhatsApp keep under a user's Library, in
their real schemas, and the notification preference property lists, for tests and benchmarks.

    message_store_sim.py '<json command>' ['<json command>' ...]

Each command is one JSON object; every path is absolute; "omit_columns" maps a table to the
columns an older store version lacks. Dates are seconds since 1 January 2001
UTC unless a command says otherwise. The tool prints {"ok": true} or {"ok": false, "error": ...}
and exits 0 or 1.

Commands:
  messages  {"path", "append": false, "omit_columns": {"attachment": ["is_sticker"]},
             "handles": ["+39333..."],                        rowids 1, 2, ...
             "chats": [{"guid", "style": 45|43, "display_name"}],   rowids 1, 2, ...
             "messages": [{"text", "text_blob_hex", "body_text", "attributed_body_hex", "handle": rowid,
                           "date", "date_ns": true, "is_from_me", "item_type", "chats": [rowid, ...]}],
             "attachments": [{"message": rowid, "filename", "mime_type", "uti", "transfer_name",
                              "total_bytes", "is_sticker"}],
             "bulk": {"count", "date", "recent": k, "recent_date"}}
            chat.db; "body_text" stores the text only as a typedstream `attributedBody`, "text_blob_hex"
            puts a blob where the text belongs; bulk adds
            `count` messages in one chat, the newest `recent` of them dated `recent_date`
  mail      {"path", "append": false, "omit_columns": {"messages": ["summary", "read", "deleted"]},
             "mails": [{"address", "comment", "subject", "summary", "date_received", "read", "deleted"}],
             "bulk": {...}}
            "Envelope Index"; "date_received" is taken as given (Mail writes Unix seconds)
  outlook   {"path", "append": false, "omit_columns": {"Mail": ["Message_SenderList", "Message_ReadFlag"]},
             "mails": [{"senders", "subject", "preview", "read"}], "bulk": {...}}
            Outlook.sqlite
  whatsapp  {"path", "append": false, "omit_columns": {"ZWAMEDIAITEM": ["ZMESSAGE"]},
             "messages": [{"text", "date", "media": media index}],
             "media": [{"message": pk, "local", "xmpp_thumb", "thumb", "duration", "size"}]}
            ChatStorage.sqlite (message and media tables)
  plist     {"path", "value": any JSON, "format": "binary"|"xml"}   property list via plistlib
  typedstream {"path", "text", "length_marker": "auto"|"0x81"|"0x82"}  one attributedBody blob
"""
import json
import os
import plistlib
import sqlite3
import sys

MESSAGES_SCHEMA = {
    "handle": [("ROWID", "INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE"), ("id", "TEXT NOT NULL"),
               ("country", "TEXT"), ("service", "TEXT NOT NULL DEFAULT 'iMessage'"),
               ("uncanonicalized_id", "TEXT"), ("person_centric_id", "TEXT")],
    "chat": [("ROWID", "INTEGER PRIMARY KEY AUTOINCREMENT"), ("guid", "TEXT UNIQUE NOT NULL"),
             ("style", "INTEGER"), ("state", "INTEGER"), ("account_id", "TEXT"), ("properties", "BLOB"),
             ("chat_identifier", "TEXT"), ("service_name", "TEXT"), ("room_name", "TEXT"),
             ("is_archived", "INTEGER DEFAULT 0"), ("display_name", "TEXT"), ("group_id", "TEXT")],
    "message": [("ROWID", "INTEGER PRIMARY KEY AUTOINCREMENT"), ("guid", "TEXT UNIQUE NOT NULL"),
                ("text", "TEXT"), ("handle_id", "INTEGER DEFAULT 0"), ("subject", "TEXT"),
                ("attributedBody", "BLOB"), ("version", "INTEGER DEFAULT 0"), ("type", "INTEGER DEFAULT 0"),
                ("service", "TEXT"), ("date", "INTEGER"), ("date_read", "INTEGER"),
                ("date_delivered", "INTEGER"), ("is_delivered", "INTEGER DEFAULT 0"),
                ("is_from_me", "INTEGER DEFAULT 0"), ("is_read", "INTEGER DEFAULT 0"),
                ("cache_has_attachments", "INTEGER DEFAULT 0"), ("item_type", "INTEGER DEFAULT 0"),
                ("associated_message_guid", "TEXT"), ("associated_message_type", "INTEGER DEFAULT 0")],
    "chat_message_join": [("chat_id", "INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE"),
                          ("message_id", "INTEGER REFERENCES message (ROWID) ON DELETE CASCADE"),
                          ("message_date", "INTEGER DEFAULT 0")],
    "chat_handle_join": [("chat_id", "INTEGER"), ("handle_id", "INTEGER")],
    "attachment": [("ROWID", "INTEGER PRIMARY KEY AUTOINCREMENT"), ("guid", "TEXT UNIQUE NOT NULL"),
                   ("created_date", "INTEGER DEFAULT 0"), ("filename", "TEXT"), ("uti", "TEXT"),
                   ("mime_type", "TEXT"), ("transfer_state", "INTEGER DEFAULT 0"),
                   ("is_outgoing", "INTEGER DEFAULT 0"), ("transfer_name", "TEXT"),
                   ("total_bytes", "INTEGER DEFAULT 0"), ("is_sticker", "INTEGER DEFAULT 0"),
                   ("hide_attachment", "INTEGER DEFAULT 0")],
    "message_attachment_join": [("message_id", "INTEGER REFERENCES message (ROWID) ON DELETE CASCADE"),
                                ("attachment_id", "INTEGER REFERENCES attachment (ROWID) ON DELETE CASCADE")],
}
MESSAGES_EXTRA = [
    "CREATE UNIQUE INDEX chat_message_join_key ON chat_message_join (chat_id, message_id)",
    "CREATE INDEX chat_message_join_idx_message_id_only ON chat_message_join (message_id)",
    "CREATE UNIQUE INDEX message_attachment_join_key ON message_attachment_join (message_id, attachment_id)",
]

MAIL_SCHEMA = {
    "messages": [("ROWID", "INTEGER PRIMARY KEY AUTOINCREMENT"), ("message_id", "INTEGER NOT NULL DEFAULT 0"),
                 ("global_message_id", "INTEGER NOT NULL DEFAULT 0"), ("sender", "INTEGER"),
                 ("subject_prefix", "TEXT"), ("subject", "INTEGER NOT NULL"), ("summary", "INTEGER"),
                 ("date_sent", "INTEGER"), ("date_received", "INTEGER"), ("mailbox", "INTEGER NOT NULL DEFAULT 1"),
                 ("flags", "INTEGER NOT NULL DEFAULT 0"), ("read", "INTEGER NOT NULL DEFAULT 0"),
                 ("flagged", "INTEGER NOT NULL DEFAULT 0"), ("deleted", "INTEGER NOT NULL DEFAULT 0"),
                 ("size", "INTEGER NOT NULL DEFAULT 0"), ("conversation_id", "INTEGER NOT NULL DEFAULT 0")],
    "addresses": [("ROWID", "INTEGER PRIMARY KEY"), ("address", "TEXT COLLATE NOCASE"), ("comment", "TEXT")],
    "subjects": [("ROWID", "INTEGER PRIMARY KEY"), ("subject", "TEXT COLLATE BINARY UNIQUE"), ("normalized_subject", "TEXT")],
    "summaries": [("ROWID", "INTEGER PRIMARY KEY"), ("summary", "TEXT UNIQUE")],
    "mailboxes": [("ROWID", "INTEGER PRIMARY KEY"), ("url", "TEXT UNIQUE"), ("total_count", "INTEGER DEFAULT 0"),
                  ("unread_count", "INTEGER DEFAULT 0")],
}

OUTLOOK_SCHEMA = {
    "Mail": [("Record_RecordID", "INTEGER PRIMARY KEY"), ("Record_FolderID", "INTEGER"),
             ("Record_AccountUID", "INTEGER"), ("Message_SenderList", "TEXT"), ("Message_SenderAddressList", "TEXT"),
             ("Message_RecipientList", "TEXT"), ("Message_NormalizedSubject", "TEXT"), ("Message_Preview", "TEXT"),
             ("Message_ReadFlag", "INTEGER"), ("Message_HasAttachment", "INTEGER"),
             ("Message_TimeReceived", "INTEGER"), ("Message_TimeSent", "INTEGER")],
    "Folders": [("Record_RecordID", "INTEGER PRIMARY KEY"), ("Folder_Name", "TEXT")],
}

WHATSAPP_SCHEMA = {
    "ZWAMESSAGE": [("Z_PK", "INTEGER PRIMARY KEY"), ("Z_ENT", "INTEGER"), ("Z_OPT", "INTEGER"),
                   ("ZISFROMME", "INTEGER"), ("ZMESSAGETYPE", "INTEGER"), ("ZCHATSESSION", "INTEGER"),
                   ("ZGROUPMEMBER", "INTEGER"), ("ZMEDIAITEM", "INTEGER"), ("ZMESSAGEDATE", "TIMESTAMP"),
                   ("ZSENTDATE", "TIMESTAMP"), ("ZFROMJID", "VARCHAR"), ("ZTOJID", "VARCHAR"),
                   ("ZPUSHNAME", "VARCHAR"), ("ZTEXT", "VARCHAR"), ("ZSTANZAID", "VARCHAR")],
    "ZWAMEDIAITEM": [("Z_PK", "INTEGER PRIMARY KEY"), ("Z_ENT", "INTEGER"), ("Z_OPT", "INTEGER"),
                     ("ZMESSAGE", "INTEGER"), ("ZFILESIZE", "INTEGER"), ("ZMOVIEDURATION", "INTEGER"),
                     ("ZMEDIALOCALPATH", "VARCHAR"), ("ZMEDIAURL", "VARCHAR"), ("ZTHUMBNAILLOCALPATH", "VARCHAR"),
                     ("ZXMPPTHUMBPATH", "VARCHAR"), ("ZTITLE", "VARCHAR")],
    "ZWACHATSESSION": [("Z_PK", "INTEGER PRIMARY KEY"), ("ZCONTACTJID", "VARCHAR"), ("ZPARTNERNAME", "VARCHAR"),
                       ("ZSESSIONTYPE", "INTEGER"), ("ZUNREADCOUNT", "INTEGER")],
    "ZWAGROUPMEMBER": [("Z_PK", "INTEGER PRIMARY KEY"), ("ZCONTACTNAME", "VARCHAR"), ("ZFIRSTNAME", "VARCHAR"),
                       ("ZMEMBERJID", "VARCHAR")],
}

TYPEDSTREAM_HEAD = (b"\x04\x0bstreamtyped\x81\xe8\x03\x84\x01@\x84\x84\x84\x12NSAttributedString\x00"
                    b"\x84\x84\x08NSObject\x00\x85\x92\x84\x84\x84\x08NSString\x01\x94\x84\x01+")
TYPEDSTREAM_TAIL = (b"\x86\x84\x02iI\x01\x01\x92\x84\x84\x84\x0cNSDictionary\x00\x94\x84\x01i\x01\x92\x84\x96\x96"
                    b"\x1d__kIMMessagePartAttributeName\x86\x92\x84\x84\x84\x08NSNumber\x00\x84\x84\x07NSValue\x00"
                    b"\x94\x84\x01*\x84\x99\x99\x00\x86\x86\x86")


def typedstream(text, marker="auto"):
    """An attributed string archived the way Messages stores `attributedBody`."""
    data = text.encode("utf-8")
    n = len(data)
    if marker == "0x82" or (marker == "auto" and n >= 0x10000):
        length = b"\x82" + n.to_bytes(4, "little")
    elif marker == "0x81" or (marker == "auto" and n >= 0x80):
        length = b"\x81" + n.to_bytes(2, "little")
    else:
        length = bytes([n])
    return TYPEDSTREAM_HEAD + length + data + TYPEDSTREAM_TAIL


def open_store(command, schema, extra=()):
    path = command["path"]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if not command.get("append"):
        for suffix in ("", "-wal", "-shm", "-journal"):
            if os.path.exists(path + suffix):
                os.remove(path + suffix)
    db = sqlite3.connect(path)
    COLUMNS.clear()
    if not command.get("append"):
        omitted = command.get("omit_columns", {})
        for table, columns in schema.items():
            skip = omitted.get(table, [])
            kept = [f"{name} {kind}" for name, kind in columns if name not in skip]
            db.execute(f"CREATE TABLE {table} ({', '.join(kept)})")
        for statement in extra:
            db.execute(statement)
    return db


COLUMNS = {}


def columns_of(db, table):
    key = (id(db), table)
    if key not in COLUMNS:
        COLUMNS[key] = {row[1] for row in db.execute(f"PRAGMA table_info({table})")}
    return COLUMNS[key]


def insert(db, table, values):
    present = columns_of(db, table)
    values = {k: v for k, v in values.items() if k in present}
    names = ", ".join(values)
    marks = ", ".join("?" for _ in values)
    return db.execute(f"INSERT INTO {table} ({names}) VALUES ({marks})", list(values.values())).lastrowid


def messages_date(seconds, nanoseconds):
    return int(seconds * 1_000_000_000) if nanoseconds else seconds


def build_messages(command):
    db = open_store(command, MESSAGES_SCHEMA, MESSAGES_EXTRA)
    for handle in command.get("handles", []):
        insert(db, "handle", {"id": handle, "service": "iMessage"})
    for chat in command.get("chats", []):
        insert(db, "chat", {"guid": chat["guid"], "style": chat.get("style", 45),
                            "display_name": chat.get("display_name"), "chat_identifier": chat["guid"].split(";")[-1]})
    for message in command.get("messages", []):
        body = None
        if "body_text" in message:
            body = typedstream(message["body_text"])
        elif "attributed_body_hex" in message:
            body = bytes.fromhex(message["attributed_body_hex"])
        date = messages_date(message.get("date", 0), message.get("date_ns", True))
        rowid = insert(db, "message", {
            "guid": os.urandom(8).hex(), "attributedBody": body,
            "text": bytes.fromhex(message["text_blob_hex"]) if "text_blob_hex" in message else message.get("text"),
            "handle_id": message.get("handle", 0), "date": date, "is_from_me": message.get("is_from_me", 0),
            "item_type": message.get("item_type", 0), "service": "iMessage"})
        for chat in message.get("chats", []):
            insert(db, "chat_message_join", {"chat_id": chat, "message_id": rowid, "message_date": date})
    for attachment in command.get("attachments", []):
        rowid = insert(db, "attachment", {
            "guid": os.urandom(8).hex(), "filename": attachment.get("filename"),
            "mime_type": attachment.get("mime_type"), "uti": attachment.get("uti"),
            "transfer_name": attachment.get("transfer_name"), "total_bytes": attachment.get("total_bytes", 0),
            "is_sticker": attachment.get("is_sticker", 0)})
        insert(db, "message_attachment_join", {"message_id": attachment["message"], "attachment_id": rowid})
    bulk = command.get("bulk")
    if bulk:
        if not db.execute("SELECT count(*) FROM chat").fetchone()[0]:
            insert(db, "handle", {"id": "+390000000000", "service": "iMessage"})
            insert(db, "chat", {"guid": "iMessage;-;+390000000000", "style": 45})
        count, recent = bulk["count"], bulk.get("recent", 0)
        rows = []
        for i in range(count):
            seconds = bulk["recent_date"] if i >= count - recent else bulk["date"]
            rows.append((f"bulk-{os.urandom(6).hex()}-{i}", f"Messaggio {i}", 1,
                         messages_date(seconds, True), 0, 0, "iMessage"))
        db.executemany("INSERT INTO message (guid, text, handle_id, date, is_from_me, item_type, service) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)", rows)
        db.execute("INSERT INTO chat_message_join (chat_id, message_id, message_date) "
                   "SELECT 1, ROWID, date FROM message WHERE guid LIKE 'bulk-%' "
                   "AND ROWID NOT IN (SELECT message_id FROM chat_message_join)")
    db.commit()
    db.close()


def text_row(db, table, column, value):
    if value is None:
        return None
    found = db.execute(f"SELECT ROWID FROM {table} WHERE {column} = ?", (value,)).fetchone()
    if found:
        return found[0]
    return insert(db, table, {column: value})


def build_mail(command):
    db = open_store(command, MAIL_SCHEMA)
    mails = list(command.get("mails", []))
    bulk = command.get("bulk")
    if bulk:
        for i in range(bulk["count"]):
            recent = i >= bulk["count"] - bulk.get("recent", 0)
            mails.append({"address": f"mittente{i % 50}@example.com", "subject": f"Oggetto {i}",
                          "summary": f"Anteprima {i}", "read": 0 if recent else 1,
                          "date_received": bulk["recent_date"] if recent else bulk["date"]})
    for mail in mails:
        sender = None
        if mail.get("address") is not None or mail.get("comment") is not None:
            sender = insert(db, "addresses", {"address": mail.get("address"), "comment": mail.get("comment")})
        subject = text_row(db, "subjects", "subject", mail.get("subject", ""))
        summary = text_row(db, "summaries", "summary", mail.get("summary"))
        insert(db, "messages", {"sender": sender, "subject": subject, "summary": summary,
                                "date_received": mail.get("date_received"), "date_sent": mail.get("date_received"),
                                "read": mail.get("read", 0), "deleted": mail.get("deleted", 0)})
    db.commit()
    db.close()


def build_outlook(command):
    db = open_store(command, OUTLOOK_SCHEMA)
    mails = list(command.get("mails", []))
    bulk = command.get("bulk")
    if bulk:
        for i in range(bulk["count"]):
            recent = i >= bulk["count"] - bulk.get("recent", 0)
            mails.append({"senders": f"Mittente {i % 50} <mittente{i % 50}@example.com>",
                          "subject": f"Oggetto {i}", "preview": f"Anteprima {i}", "read": 0 if recent else 1})
    for mail in mails:
        insert(db, "Mail", {"Message_SenderList": mail.get("senders"), "Message_NormalizedSubject": mail.get("subject"),
                            "Message_Preview": mail.get("preview"), "Message_ReadFlag": mail.get("read", 0),
                            "Record_FolderID": 1})
    db.commit()
    db.close()


def build_whatsapp(command):
    db = open_store(command, WHATSAPP_SCHEMA)
    pks = []
    for message in command.get("messages", []):
        pks.append(insert(db, "ZWAMESSAGE", {"ZTEXT": message.get("text"), "ZMESSAGEDATE": message.get("date"),
                                             "ZISFROMME": 0, "ZMESSAGETYPE": message.get("type", 0), "Z_ENT": 9}))
    for media in command.get("media", []):
        pk = insert(db, "ZWAMEDIAITEM", {"ZMESSAGE": media.get("message"), "ZMEDIALOCALPATH": media.get("local"),
                                         "ZXMPPTHUMBPATH": media.get("xmpp_thumb"),
                                         "ZTHUMBNAILLOCALPATH": media.get("thumb"),
                                         "ZMOVIEDURATION": media.get("duration", 0), "ZFILESIZE": media.get("size", 0)})
        if media.get("message") is not None:
            db.execute("UPDATE ZWAMESSAGE SET ZMEDIAITEM = ? WHERE Z_PK = ?", (pk, media["message"]))
    db.commit()
    db.close()


def build_plist(command):
    os.makedirs(os.path.dirname(command["path"]), exist_ok=True)
    fmt = plistlib.FMT_XML if command.get("format") == "xml" else plistlib.FMT_BINARY
    with open(command["path"], "wb") as out:
        plistlib.dump(command["value"], out, fmt=fmt)


def build_typedstream(command):
    os.makedirs(os.path.dirname(command["path"]), exist_ok=True)
    with open(command["path"], "wb") as out:
        out.write(typedstream(command["text"], command.get("length_marker", "auto")))


BUILDERS = {"messages": build_messages, "mail": build_mail, "outlook": build_outlook, "whatsapp": build_whatsapp,
            "plist": build_plist, "typedstream": build_typedstream}


def main(arguments):
    try:
        for argument in arguments:
            command = json.loads(argument)
            BUILDERS[command["cmd"]](command)
    except Exception as error:  # the caller reads the reason from the answer
        print(json.dumps({"ok": False, "error": f"{type(error).__name__}: {error}"}))
        return 1
    print(json.dumps({"ok": True}))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
