#!/usr/bin/python3
"""Two qor programs save the same few values on one PostgreSQL server.

two_writers.py QOR NUVINI_ALIAS [SAVES]

Creates a demo database on the test server (QOR_TEST_PG_HOST, QOR_TEST_PG_PORT,
QOR_TEST_PG_USER, PGPASSWORD), adds a second administrator, starts two
`qor --drive` processes logged in as ADMIN and ADMIN2, and interleaves SAVES
(500) saves of the same few values: mostly both open the same row before
either saves, so the second save meets the first's row. A refused save must
show the message that names the other administrator; the refused one then
takes the newer row and appends its token again. Each accepted save appends a
token of its own, so at the end every row must hold exactly the tokens of its
accepted saves in the order they were accepted, and its version must have
grown by their number: no update lost, none overwritten unseen.
Exits 0 when all holds, 1 when not, 77 when no server was started.
"""
import os
import random
import secrets
import subprocess
import sys
import tempfile
import time

USERS = ("ADMIN", "ADMIN2")
ROWS = 4


def fail(text):
    print("FAIL: " + text, flush=True)
    sys.exit(1)


class Server:
    def __init__(self):
        self.host = os.environ["QOR_TEST_PG_HOST"]
        self.port = os.environ["QOR_TEST_PG_PORT"]
        self.user = os.environ["QOR_TEST_PG_USER"]

    def args(self):
        return ["-h", self.host, "-p", self.port, "-U", self.user]

    def sql(self, database, text):
        out = subprocess.run(["psql", *self.args(), "-d", database, "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1",
                              "-c", text], check=True, capture_output=True, text=True)
        return out.stdout.strip()


class Program:
    """One qor --drive process: a command in, one answer line out."""

    def __init__(self, qor, user, env, password_file, log):
        env = dict(env, QOR_AUTOLOGIN_USER=user)
        self.user = user
        self.log = log
        self.proc = subprocess.Popen([qor, "--drive", "--autologin-password-file=" + password_file],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, env=env,
                                     text=True, encoding="utf-8", bufsize=1)
        ready = self.proc.stdout.readline().rstrip("\n").split("\t")
        if ready[:2] != ["ready", user]:
            fail(f"{user} did not start: {ready}")

    def run(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            fail(f"{self.user} ended at: {command}")
        parts = line.rstrip("\n").split("\t")
        return parts[0], parts[1], parts[2:]

    def must(self, command):
        status, page, messages = self.run(command)
        if status != "ok":
            fail(f"{self.user}: {command}: {page} {messages}")
        return page, messages

    def quit(self):
        self.run("quit")
        self.proc.stdin.close()
        self.proc.wait(timeout=30)


def conflicts(messages):
    return [m for m in messages if "Zapis je medtem" in m]


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    qor, nuvini_alias = sys.argv[1], sys.argv[2]
    saves = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    if not all(os.environ.get(v) for v in ("QOR_TEST_PG_HOST", "QOR_TEST_PG_PORT", "QOR_TEST_PG_USER")):
        print("no PostgreSQL server was started for this run")
        return 77
    server = Server()
    database = f"qor_drive_{os.getpid()}"
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["createdb", *server.args(), database], check=True)
        try:
            ini = os.path.join(folder, "NUV.INI")
            subprocess.run([nuvini_alias, ini, "DRIVE", server.host, server.port, database, server.user], check=True)
            password = secrets.token_urlsafe(18)
            env = dict(os.environ, NUV_INI=ini, QOR_AUTOLOGIN_ALIAS="DRIVE", QT_QPA_PLATFORM="offscreen",
                       QOR_SETTINGS_FILE=os.path.join(folder, "QOR.ini"))
            subprocess.run([qor, "--create-demo-db", "DRIVE"], check=True, stdout=subprocess.DEVNULL,
                           env=dict(env, QOR_DEMO_PASSWORD=password))
            # A second administrator with the first one's password and rights.
            server.sql(database, """
                insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2, USERPSWD, USERACCC, USERENAB, USERADMI)
                select 'ADMIN2', 'AD2', 'Drugi administrator', USERPSWD, USERACCC, USERENAB, USERADMI
                from osys.ISEC_USERS where USERNAME = 'ADMIN';
                insert into osys.ISEC_RIGHTS (USER__ID, RIGHT_ID)
                select (select USER__ID from osys.ISEC_USERS where USERNAME = 'ADMIN2'), RIGHT_ID
                from osys.ISEC_RIGHTS where USER__ID = (select USER__ID from osys.ISEC_USERS where USERNAME = 'ADMIN');""")
            # Default values of consistent, active definitions that no other active value duplicates.
            rows = server.sql(database, f"""
                select v.SIFRA107 from osys.PR107PAR v
                join osys.KA007PAR d on d.SIFRA007 = v.SIFRA007 and d.CLASS007 = v.CLASS007 and d.ATTR_007 = v.ATTR_007
                where v.STAT_107 = '1' and d.STAT_007 = '1' and v.DEPEN107 = '0000'
                  and not exists (select 1 from osys.PR107PAR w where w.SIFRA107 <> v.SIFRA107 and w.STAT_107 = '1'
                                  and w.CLASS007 = v.CLASS007 and w.ATTR_007 = v.ATTR_007 and w.DEPEN107 = '0000')
                order by v.SIFRA107 limit {ROWS}""").split()
            if len(rows) < ROWS:
                fail(f"the demo has only {len(rows)} rows to share")
            text = {k: server.sql(database, "select VAL1_107 || coalesce(r.REST_107, '') from osys.PR107PAR v "
                                            f"left join osys.PR107TXT r on r.SIFRA107 = v.SIFRA107 where v.SIFRA107 = {k}")
                    for k in rows}
            version = {k: int(server.sql(database, f"select VER__107 from osys.PR107PAR where SIFRA107 = {k}"))
                       for k in rows}
            password_file = os.path.join(folder, "password")
            with open(os.open(password_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
                f.write(password + "\n")
            with open(os.path.join(folder, "programs.log"), "w") as log:
                programs = [Program(qor, user, env, password_file, log) for user in USERS]
                result = drive(programs, rows, saves)
                for program in programs:
                    program.quit()
            check(server, database, rows, text, version, *result)
        finally:
            subprocess.run(["dropdb", *server.args(), "--force", database], check=False)
    print(f"ok: {saves} saves in {time.monotonic() - started:.1f} s", flush=True)
    return 0


def drive(programs, rows, saves):
    """Interleaves the saves; gives the accepted tokens per row and the refusals."""
    random.seed(18)
    accepted = {k: [] for k in rows}
    refusals = 0
    serial = 0

    def save(program, key, token):
        """Appends the token and saves; after a refusal takes the newer row and appends it again."""
        nonlocal refusals
        while True:
            program.must("append text " + token)
            program.must("answer no")  # a refusal: drop the own edits, show the newer row
            page, messages = program.must("ok")
            found = conflicts(messages)
            if not found:
                if page != "list":
                    fail(f"{program.user}: the save of {key} neither landed nor was refused: {messages}")
                program.must("answer")  # the unused answer goes
                accepted[key].append(token)
                return
            other = [p.user for p in programs if p is not program][0]
            if not found[0].startswith(f"confirmation: Zapis je medtem spremenil uporabnik {other} "):
                fail(f"{program.user}: the refusal does not name {other}: {found[0]}")
            if page != "value":
                fail(f"{program.user}: the editor closed after a refusal")
            refusals += 1

    done = 0
    while done < saves:
        key = random.choice(rows)
        order = random.sample(programs, 2)
        interleaved = random.random() < 0.7
        if interleaved:
            # Both read the row before either writes.
            for program in order:
                program.must(f"open value {key}")
        for program in order[: min(2, saves - done)]:
            if not interleaved:
                program.must(f"open value {key}")
            serial += 1
            save(program, key, f" {program.user[-1]}{serial}")
            done += 1
    return accepted, refusals


def check(server, database, rows, text, version, accepted, refusals):
    lost = 0
    for k in rows:
        final = server.sql(database, "select VAL1_107 || coalesce(r.REST_107, '') from osys.PR107PAR v "
                                     f"left join osys.PR107TXT r on r.SIFRA107 = v.SIFRA107 where v.SIFRA107 = {k}")
        grown = int(server.sql(database, f"select VER__107 from osys.PR107PAR where SIFRA107 = {k}")) - version[k]
        expected = text[k] + "".join(accepted[k])
        if final != expected or grown != len(accepted[k]):
            lost += 1
            print(f"row {k}: {len(accepted[k])} accepted saves, version grew by {grown}; "
                  f"text {'as expected' if final == expected else 'DIFFERS'}")
    total = sum(len(t) for t in accepted.values())
    print(f"{total} accepted saves on {len(rows)} rows, {refusals} refused with the message, "
          f"{lost} rows with a lost or unseen overwrite", flush=True)
    if lost or refusals == 0:
        fail("updates were lost" if lost else "no save met another's row")


if __name__ == "__main__":
    sys.exit(main())
