# Sourced by script/validate and script/check-installed: the files whose
# type and default application the desktop checks compare before and after
# Zelko's types are installed. File contents: bytes no type claims, text,
# the first bytes of an MP4, a ZIP, a 7-Zip archive, a shared library, a
# Hacha first piece, and data that starts like a Hacha header and is none.
noise() { for _ in $(seq 85); do printf '\0\1\2\3\4\5\6\7\376\375\374\373'; done; }
mp4() { printf '\0\0\0\030ftypmp42\0\0\0\0mp42isom'; noise; }
zip() { printf 'PK\003\004\024\0\0\0\010\0'; noise; }
sevenz() { printf '7z\274\257\047\034\0\004'; noise; }
elf() { printf '\177ELF\002\001\001\0\0\0\0\0\0\0\0\0\003\0\076\0\001\0\0\0'; noise; }
hacha() { printf '?????\007\0\0\0?????peli.avi?????3000?????1000?????'; noise; }
# Five question marks, then no header: a text and a binary file.
questions() { printf '????? ¿qué es esto?\n'; }
marks() { printf '?????\007\0\0\0 no header'; noise; }
text() { printf 'notas de la reunión\n'; }
# Each name with the contents it is given. The first pieces (of an own, a
# numbered and a Hacha set, and the first volumes of an MP4, a ZIP and a
# 7z) must open Zelko.
pieces=(video.mp4001-3:mp4 win.exe001-2:noise "cd 1.iso001-150:noise" notas.txt001-12:text
    FOTOS.ZIP001-2:zip video.mp4.001:mp4 datos.zip.001:zip datos.7z.001:sevenz
    backup.tar.001:noise "Peli Larga.AVI.001:noise" peli.avi.0:hacha disco.img.0:hacha)
# The others keep the type and the default they had: ordinary names that a
# loose pattern would take for pieces (dates, versions, invoices, camera
# counters, numbered tickets), files of other types, ".0" files that are no
# Hacha piece and files starting with five question marks.
others=(datos.bin:noise firmware:noise a.zip:zip a.7z:sevenz a.mp4:mp4 a.txt:text
    ls.1:text hoja.123:noise Makefile:text
    informe-2023-10:text informe-2023-10.txt:text backup-2024-12:noise informe-2001-10:text
    backup-2001-12:noise "acta 2001-1:text" informe.2001-10:text acta_15.03.2001-2:text
    2024-01-01:text factura_2024-1:text "Invoice 2023-001:text" "factura 2001-001:text"
    IMG_1234-1:noise DSC_0001-1:noise DSCN0001:noise P1000001-1:noise
    photo.2023:noise ticket.000:text ticket.001:text scores.2023.001:text
    tesis_v1.100:text tesis_v1.001:text notes.v2.001:text release-1.0.001:text
    app-2.4.1001-1:text v1.001:noise chapter001:text track001-1:noise README-1:text
    notes.001.txt:text x001-2:text
    notas.0:text disco.0:noise version.1.0:text firmware.v2.0:noise libfoo.so.0:elf
    dudas:questions dudas.txt:questions preguntas.0:questions raro:marks raro.0:marks
    raro.bin:marks)
# Writes every file of both lists into the folder given.
write_piece_files() {
    local entry
    for entry in "${pieces[@]}" "${others[@]}"; do
        "${entry#*:}" >"$1/${entry%%:*}"
    done
}
