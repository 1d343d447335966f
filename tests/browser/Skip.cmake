# Stands in for the browser test on a machine without its tools: says what is missing.
message("skipped: the browser test needs ${MISSING}; scripts/install-deps installs them")
