#!/usr/bin/python3
"""An independent peer of the control protocol: the schema compiled by protoc
for Python and read by the system's Python protobuf runtime, not by the
product's C++ code.

  control_peer.py --proto-dir=DIR decode-from-browser HEX
      prints the FromBrowser as one JSON object, or {"error": ...}
  control_peer.py --proto-dir=DIR encode-to-browser VERSION
      prints the hex of a ToBrowser announcing VERSION
"""

import json
import sys


def main(argv):
    args = argv[1:]
    if len(args) != 3 or not args[0].startswith("--proto-dir="):
        print(__doc__, file=sys.stderr)
        return 2
    sys.path.insert(0, args[0][len("--proto-dir="):])
    import control_messages_pb2 as messages
    from google.protobuf.message import DecodeError

    command, argument = args[1], args[2]
    if command == "decode-from-browser":
        message = messages.FromBrowser()
        try:
            message.ParseFromString(bytes.fromhex(argument))
        except (DecodeError, ValueError) as error:
            print(json.dumps({"error": str(error) or type(error).__name__}))
            return 0
        body = message.WhichOneof("body")
        out = {"body": body}
        if body == "browser_info":
            info = message.browser_info
            out.update(account_name=info.account_name, user=info.user)
            for field in ("version", "client_upgrade_regional_url"):
                out[field] = getattr(info, field) if info.HasField(field) else None
        elif body == "upgrade_confirmation":
            out["confirmed"] = message.upgrade_confirmation.confirmed
        print(json.dumps(out))
        return 0
    if command == "encode-to-browser":
        message = messages.ToBrowser()
        message.upgrade_available.version = argument
        print(message.SerializeToString().hex())
        return 0
    print("unknown command: " + command, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
