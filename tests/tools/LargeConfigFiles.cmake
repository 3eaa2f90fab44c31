# Writes to WORK_DIR the configuration files that test the size bound of config import:
# too-large.json, one byte over 16 MiB; at-the-limit.json, 16 MiB exactly (an empty
# configuration); large-array.json, an archive (its header's name tells) holding an array of
# about 7 million numbers just below the limit, whose parse takes far more memory than its size.
set(limit 16777216)
math(EXPR padding "${limit} - 2")
string(REPEAT " " ${padding} spaces)
file(WRITE "${WORK_DIR}/at-the-limit.json" "{}${spaces}")
file(WRITE "${WORK_DIR}/too-large.json" "{}${spaces} ")
string(REPEAT "0," 7000000 numbers)
file(WRITE "${WORK_DIR}/large-array.json" "{\"ParameterListHeader\": [${numbers}0]}")
