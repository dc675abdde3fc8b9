#!/usr/bin/env python3
"""An FTP server for the publishing tests, on 127.0.0.1 and a free port (pyftpdlib).

Usage: ftp_server.py HOME-FOLDER RECORD-FILE USER PASSWORD

One user with full rights in HOME-FOLDER. Every command the server receives is appended to
RECORD-FILE, one a line, with the argument of PASS replaced by "****". Prints "ready PORT" once it
listens.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

home, record_path, user, password = sys.argv[1:5]


class RecordingHandler(FTPHandler):
    def pre_process_command(self, line, cmd, arg):
        with open(record_path, "a", encoding="utf-8") as record:
            record.write(("PASS ****" if cmd == "PASS" else line) + "\n")
        return super().pre_process_command(line, cmd, arg)


logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmwMT")
RecordingHandler.authorizer = authorizer
RecordingHandler.banner = "test server ready"
RecordingHandler.auth_failed_timeout = 0
server = FTPServer(("127.0.0.1", 0), RecordingHandler)
print("ready", server.address[1], flush=True)
server.serve_forever()
