#!/usr/bin/python3
"""A mail server on 127.0.0.1 for the tests, on Debian's aiosmtpd.

smtppeer.py OUTDIR [--tls CERT KEY] [--auth USER PASSWORD]

Prints "READY <port>" once listening. Every message received is written as
OUTDIR/<n>.json: envelope sender and recipients, the From/To/Subject
headers, the text body, the attachments (saved beside it as <n>-<name>),
and whether the session was under TLS and authenticated.
"""
import asyncio
import email
import email.policy
import json
import os
import signal
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Handler:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        n = self.count
        msg = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain", "html"))
        attachments = []
        for part in msg.iter_attachments():
            name = part.get_filename()
            path = os.path.join(self.outdir, "%d-%s" % (n, name))
            with open(path, "wb") as f:
                f.write(part.get_content())
            attachments.append({"name": name, "type": part.get_content_type(), "path": path})
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(msg["From"]),
            "to": str(msg["To"]),
            "subject": str(msg["Subject"]),
            "body": body.get_content() if body is not None else "",
            "attachments": attachments,
            "tls": session.ssl is not None,
            "authenticated": bool(session.authenticated),
        }
        tmp = os.path.join(self.outdir, "%d.json.tmp" % n)
        with open(tmp, "w") as f:
            json.dump(record, f)
        os.rename(tmp, os.path.join(self.outdir, "%d.json" % n))
        return "250 OK"


def main():
    args = sys.argv[1:]
    outdir = args.pop(0)
    tls_context = None
    auth = None
    while args:
        opt = args.pop(0)
        if opt == "--tls":
            cert, key = args.pop(0), args.pop(0)
            tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            tls_context.load_cert_chain(cert, key)
        elif opt == "--auth":
            auth = (args.pop(0).encode(), args.pop(0).encode())

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = auth is not None and (auth_data.login, auth_data.password) == auth
        return AuthResult(success=ok)

    kwargs = {}
    if tls_context is not None:
        kwargs.update(tls_context=tls_context, require_starttls=True)
    if auth is not None:
        kwargs.update(authenticator=authenticator, auth_required=True,
                      auth_require_tls=tls_context is not None)
    port = free_port()
    controller = Controller(Handler(outdir), hostname="127.0.0.1", port=port, server_hostname="localhost", **kwargs)
    controller.start()
    print("READY %d" % port, flush=True)
    done = threading.Event()
    signal.signal(signal.SIGTERM, lambda *a: done.set())
    try:
        sys.stdin.read()   # ends when the test closes our input or dies
    except Exception:
        pass
    controller.stop()


if __name__ == "__main__":
    main()
