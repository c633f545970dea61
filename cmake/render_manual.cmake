cmake_minimum_required(VERSION 3.25)
# Build-time step: a manual page's Markdown (SOURCE) to a standalone HTML page (OUTPUT) with
# cmark-gfm (CMARK), in the language LANG (zh-CN or en), its title the first heading's.
#   cmake -DCMARK=... -DSOURCE=... -DOUTPUT=... -DVERSION=... -DLANG=... -P render_manual.cmake
execute_process(COMMAND ${CMARK} -e table -e autolink -e strikethrough ${SOURCE}
                OUTPUT_VARIABLE body COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${SOURCE} headings REGEX "^# " LIMIT_COUNT 1 ENCODING UTF-8)
string(REGEX REPLACE "^# " "" title "${headings}")
set(page "<!DOCTYPE html>
<html lang=\"${LANG}\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title} (${VERSION})</title>
<style>
body { font-family: \"Microsoft YaHei UI\", \"Microsoft YaHei\", SimSun, \"WenQuanYi Micro Hei\", \"Noto Sans CJK SC\", sans-serif;
       max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.5; }
code, pre { font-family: Consolas, \"DejaVu Sans Mono\", monospace; background: #f4f4f4; }
pre { padding: 0.6em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; vertical-align: top; }
img { max-width: 100%; border: 1px solid #ccc; }
</style>
</head>
<body>
${body}</body>
</html>
")
file(WRITE ${OUTPUT} "${page}")
