#!/usr/bin/python3
"""A throw-away FTP server on loopback for the tests.

Usage: ftp-server.py ROOT PORTFILE USER PASSWORD
Binds 127.0.0.1 on a free port, writes the port number to PORTFILE and
serves ROOT (read and write) to USER until it is killed.
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, portfile, user, password = sys.argv[1:5]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.masquerade_address = None
    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    with open(portfile + ".tmp", "w") as f:
        f.write(str(port))
    import os
    os.rename(portfile + ".tmp", portfile)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
