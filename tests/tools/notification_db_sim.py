#!/usr/bin/python3
"""Stands in for the notification daemon: keeps a Notification Center database in the real
schema (WAL mode, records as binary property lists) and changes it the way the system does.

    notification_db_sim.py DB '{"cmd": "create"}' '{"cmd": "insert", "app": "com.example.chat", ...}'
    notification_db_sim.py DB --serve      # one JSON command per line on stdin, one JSON answer per line

Every answer is a JSON object with "ok"; inserts also give "rec_ids", and every change gives
"commit", the Unix time just after its commit.

Commands ("date" values are seconds since 1 January 2001 UTC; default: now):
  create   {"date_columns": [...]}  new database (default columns request_date, request_last_date,
           delivered_date); removes an old one with its -wal and -shm files
  insert   {"app", "title", "subtitle", "body", "date", "row_date", "count", "blob_app", "blob_date",
            "blob_format": "binary"|"xml", "data_base64", "no_data"}  adds rows in one transaction;
           with "count" the titles get " 1", " 2", ... appended; "blob_app": null leaves "app" out
           of the record; "blob_date": "none" | "number" | a number; "row_date": null leaves the
           date columns empty
  redate   {"rec_id", "date"}          moves a row's last request date
  rewrite  {"rec_id", "title", "subtitle", "body", "app", "date", "pad"}  new record blob; the row's
           dates stay, and so does the record's own date unless "date" is given; "pad" adds bytes
           that are no content
  delete   {"rec_ids": [...]}
  burst    {"count"}                   that many separate small commits, as fast as possible
  replace  {"rows": [insert commands], "corrupt": false}  builds a new file and renames it over DB
  rows     {}                          lists rec_id, app and dates
  close    {}                          closes the writer's connection, as the daemon does when it saves
           its database: the last connection folds the WAL back and removes "-wal" and "-shm"
"""
import datetime
import json
import os
import plistlib
import sqlite3
import sys
import time
import uuid

REFERENCE = datetime.datetime(2001, 1, 1)
UNIX_OFFSET = 978307200.0
ALL_DATE_COLUMNS = ["request_date", "request_last_date", "delivered_date"]


def now_2001():
    return time.time() - UNIX_OFFSET


def schema(date_columns):
    dates = "".join(f", {c} REAL" for c in date_columns)
    return [
        "CREATE TABLE app (app_id INTEGER PRIMARY KEY, identifier VARCHAR, badge INTEGER NULL)",
        "CREATE TABLE categories (category_id INTEGER PRIMARY KEY, app_id INTEGER, identifier VARCHAR)",
        "CREATE TABLE dbinfo (key VARCHAR, value VARCHAR)",
        "CREATE TABLE delivered (app_id INTEGER PRIMARY KEY, list BLOB)",
        "CREATE TABLE displayed (app_id INTEGER PRIMARY KEY, list BLOB)",
        f"CREATE TABLE record (rec_id INTEGER PRIMARY KEY, app_id INTEGER, uuid BLOB, data BLOB{dates}, "
        "presented Bool, style INTEGER, snooze_fire_date REAL)",
        "CREATE TABLE requests (app_id INTEGER PRIMARY KEY, list BLOB)",
        "CREATE TABLE snoozed (app_id INTEGER PRIMARY KEY, list BLOB)",
        "CREATE INDEX app_id_record ON record (app_id)",
    ]


def connect(path):
    db = sqlite3.connect(path, isolation_level=None, timeout=5)
    db.execute("PRAGMA journal_mode=WAL")
    return db


def date_columns(db):
    names = [row[1] for row in db.execute("PRAGMA table_info(record)")]
    return [c for c in ALL_DATE_COLUMNS if c in names]


def app_id(db, identifier):
    row = db.execute("SELECT app_id FROM app WHERE identifier = ?", (identifier,)).fetchone()
    if row:
        return row[0]
    return db.execute("INSERT INTO app (identifier) VALUES (?)", (identifier,)).lastrowid


def record_blob(command, date, keep_date=None):
    if command.get("no_data"):
        return None
    if "data_base64" in command:
        import base64
        return base64.b64decode(command["data_base64"])
    record = {}
    blob_app = command.get("blob_app", command.get("app"))
    if blob_app is not None:
        record["app"] = blob_app
    blob_date = command.get("blob_date", "date")
    if keep_date is not None:
        record["date"] = keep_date
    elif blob_date == "date":
        record["date"] = REFERENCE + datetime.timedelta(seconds=date)
    elif blob_date == "number":
        record["date"] = float(date)
    elif isinstance(blob_date, (int, float)):
        record["date"] = float(blob_date)
    request = {}
    for key, field in (("titl", "title"), ("subt", "subtitle"), ("body", "body")):
        if command.get(field) is not None:
            request[key] = command[field]
    record["req"] = request
    record["uuid"] = uuid.uuid4().bytes
    record["orig"] = 0
    if command.get("pad"):
        record["pad"] = b"p" * int(command["pad"])
    fmt = plistlib.FMT_XML if command.get("blob_format") == "xml" else plistlib.FMT_BINARY
    return plistlib.dumps(record, fmt=fmt)


def insert_rows(db, commands):
    columns = date_columns(db)
    ids = []
    db.execute("BEGIN IMMEDIATE")
    for command in commands:
        count = int(command.get("count", 1))
        for i in range(count):
            one = dict(command)
            if "count" in command:
                one["title"] = f"{command.get('title', '')} {i + 1}"
            date = float(one.get("date", now_2001()))
            row_date = one.get("row_date", date)  # null: the row carries no date of its own
            names = ["app_id", "uuid", "data", "presented", "style"] + columns
            values = [app_id(db, one.get("app", "com.example.app")), uuid.uuid4().bytes,
                      record_blob(one, date), 1, 1] + [row_date for _ in columns]
            marks = ",".join("?" for _ in names)
            cursor = db.execute(f"INSERT INTO record ({','.join(names)}) VALUES ({marks})", values)
            ids.append(cursor.lastrowid)
    db.execute("COMMIT")
    return ids


def create(path, command):
    for suffix in ("", "-wal", "-shm", "-journal"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    db = connect(path)
    for statement in schema(command.get("date_columns", ALL_DATE_COLUMNS)):
        db.execute(statement)
    db.execute("INSERT INTO dbinfo (key, value) VALUES ('compatibility_version', '29')")
    return db


def corrupt_record_table(path):
    db = sqlite3.connect(path)
    root = db.execute("SELECT rootpage FROM sqlite_master WHERE name = 'record'").fetchone()[0]
    page_size = db.execute("PRAGMA page_size").fetchone()[0]
    db.close()
    with open(path, "r+b") as f:
        f.seek((root - 1) * page_size)
        f.write(b"\x0d" + b"\xff" * (page_size - 1))


def replace(path, command):
    fresh = path + ".new"
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(fresh + suffix):
            os.remove(fresh + suffix)
    db = create(fresh, command)
    insert_rows(db, command.get("rows", []))
    db.close()  # the last connection folds its WAL back into the file and removes it
    if command.get("corrupt"):
        corrupt_record_table(fresh)
    # The old WAL and index belong to the old file; a reader still holding them keeps its copy.
    for suffix in ("-wal", "-shm"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    os.rename(fresh, path)


def run(path, command, state):
    cmd = command.get("cmd")
    answer = {"ok": True}
    if cmd == "create":
        if state.get("db"):
            state["db"].close()
        state["db"] = create(path, command)
    elif cmd == "replace":
        if state.get("db"):
            state["db"].close()
            state["db"] = None
        replace(path, command)
    elif cmd == "close":
        if state.get("db"):
            state["db"].close()
            state["db"] = None
    else:
        if not state.get("db"):
            state["db"] = connect(path)
        db = state["db"]
        if cmd == "insert":
            answer["rec_ids"] = insert_rows(db, [command])
        elif cmd == "redate":
            columns = date_columns(db)
            column = "request_last_date" if "request_last_date" in columns else (columns[-1] if columns else None)
            if column:
                db.execute(f"UPDATE record SET {column} = ? WHERE rec_id = ?", (float(command["date"]), command["rec_id"]))
        elif cmd == "rewrite":
            row = db.execute("SELECT a.identifier, r.data FROM record r JOIN app a ON a.app_id = r.app_id "
                             "WHERE rec_id = ?", (command["rec_id"],)).fetchone()
            one = dict(command)
            one.setdefault("app", row[0] if row else "com.example.app")
            keep = None
            if "date" not in command and row and row[1]:
                try:
                    keep = plistlib.loads(row[1]).get("date")
                except Exception:
                    keep = None
            date = float(command.get("date", now_2001()))
            db.execute("UPDATE record SET data = ? WHERE rec_id = ?", (record_blob(one, date, keep), command["rec_id"]))
        elif cmd == "delete":
            ids = command.get("rec_ids", [])
            db.execute(f"DELETE FROM record WHERE rec_id IN ({','.join('?' for _ in ids)})", ids)
        elif cmd == "burst":
            started = time.monotonic()
            for i in range(int(command.get("count", 10))):
                db.execute("UPDATE dbinfo SET value = ? WHERE key = 'compatibility_version'", (str(29 + i),))
            answer["elapsed_ms"] = (time.monotonic() - started) * 1000
        elif cmd == "rows":
            columns = date_columns(db)
            select = ", ".join(["r.rec_id", "a.identifier"] + [f"r.{c}" for c in columns])
            answer["rows"] = [list(r) for r in db.execute(
                f"SELECT {select} FROM record r LEFT JOIN app a ON a.app_id = r.app_id ORDER BY r.rec_id")]
        else:
            raise ValueError(f"unknown command {cmd!r}")
    answer["commit"] = time.time()
    return answer


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    path = sys.argv[1]
    state = {}
    if sys.argv[2] == "--serve":
        for line in sys.stdin:
            if not line.strip():
                continue
            try:
                answer = run(path, json.loads(line), state)
            except Exception as error:  # report and keep serving
                answer = {"ok": False, "error": str(error)}
            print(json.dumps(answer), flush=True)
        return 0
    for argument in sys.argv[2:]:
        print(json.dumps(run(path, json.loads(argument), state)), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
