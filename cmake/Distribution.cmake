# The release this tree is: its date goes into the manual page.
set(VANTOR_RELEASE_DATE "2026-12-14")
