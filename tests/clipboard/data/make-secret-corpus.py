#!/usr/bin/env python3
"""Writes secret-corpus.json: labelled clipboard texts for the secret recogniser's test.

Every secret here is made up from a seeded random generator in the formats the services
document; none was ever issued. Everyday clips that look alike are labelled "" (none).
Run it again (python3 make-secret-corpus.py) after changing it; the output is stable.
"""

import base64
import json
import random
import string
import uuid
from pathlib import Path

rng = random.Random(20261214)
ALNUM = string.ascii_letters + string.digits
WORD = ALNUM + "_-"
B64 = ALNUM + "+/"


def pick(alphabet, n):
    return "".join(rng.choice(alphabet) for _ in range(n))


def b64(n_bytes, url=False):
    raw = bytes(rng.getrandbits(8) for _ in range(n_bytes))
    if url:
        return base64.urlsafe_b64encode(raw).decode().rstrip("=")
    return base64.b64encode(raw).decode()


def wrap(text, width):
    return "\n".join(text[i:i + width] for i in range(0, len(text), width))


def luhn_complete(partial):
    digits = [int(d) for d in partial + "0"]
    total = 0
    for i, d in enumerate(reversed(digits)):
        if i % 2 == 1:
            d *= 2
            if d > 9:
                d -= 9
        total += d
    return partial + str((10 - total % 10) % 10)


samples = []


def add(kind, text, note):
    samples.append({"kind": kind, "note": note, "text": text})


# --- private keys ---------------------------------------------------------------------------
PEM_LABELS = ["RSA PRIVATE KEY", "EC PRIVATE KEY", "PRIVATE KEY", "ENCRYPTED PRIVATE KEY",
              "DSA PRIVATE KEY", "OPENSSH PRIVATE KEY"]
for i in range(30):
    label = PEM_LABELS[i % len(PEM_LABELS)]
    body_bytes = rng.choice([121, 241, 387, 1190, 1675, 2350])
    width = 70 if label == "OPENSSH PRIVATE KEY" else 64
    body = wrap(b64(body_bytes), width)
    if label == "RSA PRIVATE KEY" and i % 2:
        body = "Proc-Type: 4,ENCRYPTED\nDEK-Info: AES-128-CBC," + pick("0123456789ABCDEF", 32) + "\n\n" + body
    block = f"-----BEGIN {label}-----\n{body}\n-----END {label}-----\n"
    if i % 5 == 1:
        block = block.replace("\n", "\r\n")
    if i % 5 == 2:
        block = f"$ cat ~/.ssh/id_{rng.choice(['rsa', 'ed25519', 'ecdsa'])}\n" + block
    if i % 5 == 3:
        block = block[:len(block) // 2]
    add("privateKey", block, label)
for i in range(8):
    body = wrap(b64(rng.choice([1200, 900])), 64)
    add("privateKey", f"-----BEGIN PGP PRIVATE KEY BLOCK-----\n\n{body}\n=" + pick(B64, 4)
        + "\n-----END PGP PRIVATE KEY BLOCK-----", "pgp")
for i in range(8):
    version = 2 + i % 2
    public = wrap(b64(51), 64)
    private = wrap(b64(48), 64)
    text = (f"PuTTY-User-Key-File-{version}: ssh-ed25519\nEncryption: none\nComment: eddsa-key-2026{i:04d}\n"
            f"Public-Lines: {public.count(chr(10)) + 1}\n{public}\nPrivate-Lines: {private.count(chr(10)) + 1}\n"
            f"{private}\nPrivate-MAC: {pick('0123456789abcdef', 64)}\n")
    add("privateKey", text, f"putty v{version}")

# --- web tokens -----------------------------------------------------------------------------
for i in range(30):
    alg = ["HS256", "RS256", "ES256", "PS512", "EdDSA", "none"][i % 6]
    header = {"alg": alg, "typ": "JWT"}
    if i % 3 == 0:
        header["kid"] = pick(ALNUM, 16)
    payload = {"sub": str(rng.randint(10**6, 10**9)), "iat": 1760000000 + i, "exp": 1760003600 + i,
               "name": rng.choice(["Ada", "Lin", "Kai", "Noor"])}
    part = lambda obj: base64.urlsafe_b64encode(json.dumps(obj, separators=(",", ":")).encode()).decode().rstrip("=")
    signature = "" if alg == "none" else b64({"HS256": 32, "RS256": 256, "ES256": 64, "PS512": 512, "EdDSA": 64}[alg], url=True)
    token = f"{part(header)}.{part(payload)}.{signature}"
    context = [token, f"Authorization: Bearer {token}", f"curl -H 'Authorization: Bearer {token}' https://api.example.test/me",
               f"{{\"id_token\": \"{token}\", \"expires_in\": 3600}}", f"  {token}  \n"][i % 5]
    add("webToken", context, alg)

# --- service tokens -------------------------------------------------------------------------
def service(prefix, alphabet, n, note, count=4):
    for i in range(count):
        token = prefix + pick(alphabet, n)
        context = [token, f"token: {token}", f"export TOKEN={token}", f"the key is {token}, keep it safe"][i % 4]
        add("serviceToken", context, note)


for p in ["ghp_", "gho_", "ghu_", "ghs_", "ghr_"]:
    service(p, ALNUM, 36, "github " + p)
for i in range(4):
    add("serviceToken", "github_pat_" + pick(ALNUM, 22) + "_" + pick(ALNUM, 59), "github fine-grained")
service("glpat-", WORD, 20, "gitlab")
for p in ["xoxb-", "xoxp-", "xoxa-", "xoxs-"]:
    for i in range(3):
        add("serviceToken", f"{p}{rng.randint(10**11, 10**12)}-{rng.randint(10**12, 10**13)}-{pick(ALNUM, 24)}", "slack " + p)
for i in range(3):
    add("serviceToken", f"https://hooks.slack.com/services/T{pick(string.ascii_uppercase + string.digits, 8)}/"
        f"B{pick(string.ascii_uppercase + string.digits, 10)}/{pick(ALNUM, 24)}", "slack webhook")
service("AIza", WORD, 35, "google", 6)
service("sk_live_", ALNUM, 24, "stripe sk", 4)
service("sk_live_", ALNUM, 99, "stripe sk long", 2)
service("rk_live_", ALNUM, 24, "stripe rk", 4)
service("sk-", ALNUM, 48, "openai legacy", 4)
service("sk-proj-", WORD, 120, "openai project", 4)
service("npm_", ALNUM, 36, "npm", 4)
service("pypi-AgEIcHlwaS5vcmc", WORD, 150, "pypi", 4)
service("dckr_pat_", WORD, 27, "docker hub", 4)
service("hf_", ALNUM, 34, "hugging face", 3)
for i in range(6):
    key_id = rng.choice(["AKIA", "ASIA"]) + pick(string.ascii_uppercase + string.digits, 16)
    secret = pick(ALNUM + "/+", 40)
    while not (any(c.isupper() for c in secret) and any(c.islower() for c in secret) and any(c.isdigit() for c in secret)):
        secret = pick(ALNUM + "/+", 40)
    context = [f"[default]\naws_access_key_id = {key_id}\naws_secret_access_key = {secret}\n",
               f"{key_id} {secret}", f"AccessKeyId: {key_id}\nSecretAccessKey: {secret}",
               f"{{\"AccessKeyId\": \"{key_id}\", \"SecretAccessKey\": \"{secret}\"}}"][i % 4]
    add("serviceToken", context, "aws pair")

# --- addresses with a password --------------------------------------------------------------
SCHEMES = ["postgres", "postgresql", "mysql", "mongodb+srv", "redis", "amqp", "https", "ftp", "smtp", "mssql"]
PW = ALNUM + "!*~_.-"
for i in range(30):
    scheme = SCHEMES[i % len(SCHEMES)]
    user = "" if scheme == "redis" and i % 2 else rng.choice(["app", "admin", "deploy", "u" + pick(string.digits, 4)])
    password = pick(PW, rng.randint(8, 24))
    if i % 7 == 3:
        password = password[:4] + "%40" + password[4:]
    host = rng.choice(["db.internal", "10.0.3.17", "cluster0.ab1cd.example.net", "localhost", "[::1]"])
    url = f"{scheme}://{user}:{password}@{host}:{rng.randint(1000, 65000)}/{rng.choice(['app', 'prod', 'queue', ''])}"
    context = [url, f"DATABASE_URL={url}", f"connect with {url} and run the migration", f"'{url}'"][i % 4]
    add("passwordUrl", context, scheme)
for i in range(4):
    add("passwordUrl", f"jdbc:postgresql://db.example.test:5432/shop?user=shop&password={pick(PW, 14)}&ssl=true", "jdbc query")

# --- settings lines with a secret -----------------------------------------------------------
KEYS = ["PASSWORD", "DB_PASSWORD", "SECRET_KEY", "API_KEY", "apiKey", "client_secret", "ACCESS_TOKEN", "AUTH_TOKEN",
        "SMTP_PASS", "MYSQL_ROOT_PASSWORD", "JWT_SECRET", "SESSION_SECRET", "passphrase", "PRIVATE_KEY",
        "ClientSecret", "x-api-key", "REDIS_PASSWORD", "secret_access_key", "APP_KEY", "pwd"]
for i, key in enumerate(KEYS * 2):
    value = pick(ALNUM + "!#%&+-_.", rng.randint(6, 32)).lstrip("#")
    if len(value) < 3:
        value += pick(ALNUM, 6)
    form = i % 8
    text = [f"{key}={value}", f"export {key}=\"{value}\"", f"{key}: {value}", f"\"{key}\": \"{value}\",",
            f"PORT=8080\nDEBUG=false\n{key}={value}\nLOG_LEVEL=info\n", f"  {key}: '{value}'", f"ENV {key}={value}",
            f"{key} = '{value}'"][form]
    add("secretAssignment", text, f"{key} form {form}")
for i in range(4):
    add("secretAssignment", f"Server=sql{i}.example.test;Database=shop;User Id=shop;Password={pick(ALNUM, 16)};", "ado connection")
    add("secretAssignment", f"'password' => '{pick(ALNUM, 12)}',", "php array")

# --- payment cards --------------------------------------------------------------------------
ISSUERS = [("4", 16, "visa"), ("4", 19, "visa 19"), ("51", 16, "mastercard"), ("55", 16, "mastercard"),
           ("2221", 16, "mastercard 2-series"), ("2720", 16, "mastercard 2-series"), ("34", 15, "amex"),
           ("37", 15, "amex"), ("6011", 16, "discover"), ("65", 16, "discover"), ("3530", 16, "jcb"),
           ("36", 14, "diners"), ("62", 16, "unionpay"), ("2201", 16, "mir")]


def card(prefix, length):
    return luhn_complete(prefix + "".join(rng.choice(string.digits) for _ in range(length - len(prefix) - 1)))


def grouped(number, sep):
    if len(number) == 15:
        return sep.join([number[:4], number[4:10], number[10:]])
    if len(number) == 14 and sep:
        return sep.join([number[:4], number[4:10], number[10:]])
    return sep.join(number[i:i + 4] for i in range(0, len(number), 4))


for i in range(42):
    prefix, length, note = ISSUERS[i % len(ISSUERS)]
    number = card(prefix, length)
    shown = grouped(number, ["", " ", "-"][i % 3])
    context = [shown, f"Card: {shown}", f"{shown} 12/29 {rng.randint(100, 999)}"][(i // 3) % 3]
    add("cardNumber", context, note)

# --- everyday clips -------------------------------------------------------------------------
HEX = "0123456789abcdef"
for i in range(12):
    add("", pick(HEX, 40), "commit hash")
    add("", pick(HEX, 7), "short hash")
    add("", f"{pick(HEX, 64)}  vantor-{i}.tar.gz", "sha256sum line")
for i in range(4):
    add("", f"commit {pick(HEX, 40)}\nAuthor: Dev <dev@example.test>\n\n    Fix the order of tabs", "git log")
    add("", pick(HEX, 32), "md5")
for i in range(15):
    add("", str(uuid.UUID(int=rng.getrandbits(128), version=4)), "uuid")
add("", "\n".join(str(uuid.UUID(int=rng.getrandbits(128), version=4)) for _ in range(10)), "uuid list")
for i in range(10):
    add("", "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAA" + b64(rng.randint(200, 3000)), "base64 image")
for i in range(8):
    add("", wrap(b64(rng.randint(100, 2000)), 76), "base64 blob")
for i in range(15):
    params = "&".join(f"{pick(string.ascii_lowercase, rng.randint(2, 8))}={pick(ALNUM + '%-_', rng.randint(3, 40))}"
                      for _ in range(rng.randint(2, 9)))
    host = rng.choice(["www.example.com", "shop.example.test", "maps.example.org", "docs.example.net"])
    add("", f"https://{host}/{pick(string.ascii_lowercase, 6)}/{pick(ALNUM, 12)}?{params}#section-{i}", "long url")
for url in ["https://example.com/search?q=password+reset&lang=en", "https://accounts.example.com/reset?email=ada@example.test",
            "https://example.com/@ada/posts", "git@github.com:example/vantor.git", "ssh://git@example.test:2222/repo.git",
            "https://user@example.com/path", "https://example.com/callback?token_type=bearer&state=xyz123",
            "http://localhost:8080/api/v1/items?page=2&per_page=50", "mailto:ada@example.test?subject=Password%20policy",
            "https://example.com/api?password_min_length=12"]:
    add("", url, "url")
PHONES = ["+49 30 12345678", "(415) 555-2671", "+1-415-555-2671", "0171 2345678", "+44 20 7946 0958",
          "+33 1 42 68 53 00", "030/12345678", "+1 (212) 555-0100", "1-800-555-0199", "+49 (0) 89 1234 5678"]
for phone in PHONES:
    add("", phone, "phone")
    add("", f"Call me at {phone} after 5pm.", "phone in prose")
for isbn in ["978-3-16-148410-0", "ISBN 0-306-40615-2", "9783161484100", "ISBN-13: 978-0-596-52068-7", "0-19-852663-6",
             "978 1 4028 9462 6"]:
    add("", isbn, "isbn")
ORDERS = ["Order #112-3456789-1234567", "Bestellnummer: 302-1234567-7654321", "INV-2024-00123", "1Z999AA10123456784",
          "Sendungsnummer 00340434161234567890", "PO 4500012345", "Ticket #48213", "Rechnung 2026-000481",
          "Your order 4000123456 has shipped", "Reference: 7305 4412 9983", "Tracking: 9400 1000 0000 0000 0000 00",
          "Customer no. 1000 2000 3000 4000 5"]
for order in ORDERS:
    add("", order, "order number")
PROSE = ["Please reset your password before Friday.", "The password field must not be empty.",
         "Password: see the team vault", "Forgot password? Click here to reset it.",
         "Use a password manager and never reuse a password.", "Passwords must be at least 12 characters long.",
         "The token expires after an hour; ask for a new one.", "Secret Santa: draw names on Monday",
         "Das Passwort muss mindestens 12 Zeichen haben.", "We rotated the API keys last week, see the wiki.",
         "Your password: the one you chose at sign-up", "token: <your token here>", "password: ********",
         "API_KEY=${API_KEY}", "DB_PASSWORD=$DB_PASSWORD", "PASSWORD=", "password = getpass.getpass()",
         "const token = await getToken();", "if (password.length < 8) {", "password: string;",
         "def check_password(password: str) -> bool:", "TOKEN_URL=https://auth.example.com/oauth/token",
         "PASSWORD_MIN_LENGTH=12", "AWS_ACCESS_KEY_ID=AKIA" + pick(string.ascii_uppercase + string.digits, 16),
         "max_tokens=4096", "token_type: bearer", "secret: true", "api_key: null",
         "password = os.environ['DB_PASSWORD']", "apiKey: process.env.API_KEY", "auth: required",
         "PORT=8080\nDEBUG=false\nLOG_LEVEL=info", "-----BEGIN RSA PRIVATE KEY-----", "the sk-learn package",
         "risk-management-framework-2026-edition-for-enterprise-teams", "scikit-learn==1.5.2",
         "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt."]
for text in PROSE:
    add("", text, "prose and code")
for i in range(4):
    body = wrap(b64(rng.choice([270, 420])), 64)
    add("", f"-----BEGIN CERTIFICATE-----\n{body}\n-----END CERTIFICATE-----", "certificate")
    add("", f"-----BEGIN PUBLIC KEY-----\n{body}\n-----END PUBLIC KEY-----", "public key")
    add("", f"ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAI{pick(B64, 43)} dev{i}@laptop", "ssh public key")
    add("", f"-----BEGIN PGP PUBLIC KEY BLOCK-----\n\n{body}\n-----END PGP PUBLIC KEY BLOCK-----", "pgp public")
for i in range(6):
    no_alg = base64.urlsafe_b64encode(json.dumps({"name": "x", "n": i}).encode()).decode().rstrip("=")
    add("", f"{no_alg}.{b64(20, url=True)}.{b64(20, url=True)}", "three parts without alg")
for i in range(12):
    add("", str(rng.randint(10**12, 10**13)), "timestamp ms")
    add("", "1" + "".join(rng.choice(string.digits) for _ in range(18)), "snowflake id")
    add("", f"{rng.randint(1, 255)}.{rng.randint(0, 255)}.{rng.randint(0, 255)}.{rng.randint(0, 255)}", "ip")
    add("", ":".join(pick(HEX, 2) for _ in range(6)), "mac")
for i in range(10):
    number = luhn_complete("".join(rng.choice("0189") for _ in range(15)))
    add("", " ".join(number[j:j + 4] for j in range(0, 16, 4)), "luhn-valid, no issuer")
    bad = card("4", 16)
    bad = bad[:-1] + str((int(bad[-1]) + 1) % 10)
    add("", " ".join(bad[j:j + 4] for j in range(0, 16, 4)), "visa-like, luhn fails")
for iban in ["DE89 3704 0044 0532 0130 00", "GB29 NWBK 6016 1331 9268 19", "FR14 2004 1010 0505 0001 3M02 606",
             "NL91 ABNA 0417 1643 00", "AT61 1904 3002 3457 3201"]:
    add("", iban, "iban")

out = Path(__file__).with_name("secret-corpus.json")
out.write_text(json.dumps(samples, indent=1, ensure_ascii=False) + "\n")
kinds = {}
for s in samples:
    kinds[s["kind"] or "none"] = kinds.get(s["kind"] or "none", 0) + 1
print(out, len(samples), kinds)
