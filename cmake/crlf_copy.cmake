# cmake -DSOURCE=FILE -DTARGET=FILE -P crlf_copy.cmake: a copy of a text file with each
# line ending in CR LF, as the system's own text files do.
file(READ ${SOURCE} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TARGET} "${text}")
