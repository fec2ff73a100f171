# Writes FILE_ID.DIZ, the description a board shows for the file, from its template: the board's
# name, the version (MAJOR.MINOR) and the size of INTRO.COM filled in, and every line ended
# with CR LF (as intro-maker fills it in, maker/file_id_diz.cpp).
#   cmake -DVERSION=x.y -DINTRO_COM=file -DBOARD_NAME=name -DTEMPLATE=file -DOUTPUT=file
#         -P file_id_diz.cmake
file(SIZE ${INTRO_COM} INTRO_COM_SIZE)
configure_file(${TEMPLATE} ${OUTPUT}.part @ONLY NEWLINE_STYLE CRLF)
file(RENAME ${OUTPUT}.part ${OUTPUT})
