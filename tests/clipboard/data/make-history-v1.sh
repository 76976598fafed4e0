#!/usr/bin/env bash
# Regenerates history-v1.sqlite: a history database as the first release left it, with only
# the migration "v1" applied. The store's tests open copies of it to check the later
# migrations. Needs the sqlite3 command line tool.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/history-v1.sqlite"
rm -f "$out"
sqlite3 "$out" <<'SQL'
CREATE TABLE vantor_migrations (identifier TEXT NOT NULL PRIMARY KEY);
INSERT INTO vantor_migrations (identifier) VALUES ('v1');
CREATE TABLE clip (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT NOT NULL, text TEXT NOT NULL, imageFileName TEXT, byteCount INTEGER, sourceAppBundleID TEXT, sourceAppName TEXT, createdAt DATETIME NOT NULL, isPinned BOOLEAN NOT NULL DEFAULT 0);
CREATE INDEX clip_on_createdAt ON clip(createdAt);
-- Pinned clips are inserted out of date order, so that numbering by row id would differ
-- from numbering newest first.
INSERT INTO clip (category, text, imageFileName, byteCount, sourceAppBundleID, sourceAppName, createdAt, isPinned) VALUES
  ('text',  'pinned in the middle',    NULL, NULL, 'org.gnome.TextEditor', 'Text Editor', '2024-03-02 09:15:00.250', 1),
  ('url',   'https://example.org/a?b=c', NULL, NULL, 'firefox', 'Firefox', '2024-03-05 18:00:00.000', 0),
  ('color', '#ff8800',                 NULL, NULL, NULL, NULL,              '2024-03-01 07:00:00.000', 1),
  ('image', 'img:0123456789abcdef01234567', 'C0FFEE00-1234-4ABC-8DEF-0123456789AB.png', 2048, 'org.gnome.Screenshot', 'Screenshot', '2024-03-06 12:30:45.999', 0),
  ('code',  'let answer = 42',         NULL, NULL, 'code', 'Visual Studio Code', '2024-03-07 23:59:59.001', 1),
  ('file',  '/home/user/report.pdf',   NULL, NULL, 'org.gnome.Nautilus', 'Files', '2024-02-28 10:00:00.000', 0);
SQL
echo "wrote $out"
