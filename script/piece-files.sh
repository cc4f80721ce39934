# Sourced by script/validate and script/check-installed: the files whose
# default application the desktop checks compare before and after Zelko's
# types are installed. File contents: bytes no type claims, and the first
# bytes of an MP4, a ZIP, a 7-Zip archive and a Hacha first piece.
noise() { for _ in $(seq 85); do printf '\0\1\2\3\4\5\6\7\376\375\374\373'; done; }
mp4() { printf '\0\0\0\030ftypmp42\0\0\0\0mp42isom'; noise; }
zip() { printf 'PK\003\004\024\0\0\0\010\0'; noise; }
sevenz() { printf '7z\274\257\047\034\0\004'; noise; }
hacha() { printf '?????\007\0\0\0?????peli.avi?????3000?????1000?????'; noise; }
text() { printf 'notas de la reunión\n'; }
# Each name with the contents it is given: the pieces (first, middle and
# last of an own, a numbered and a Hacha set; first pieces of an MP4, a ZIP
# and a 7z) must open Zelko, the others keep the default they had.
pieces=(video.mp4001-3:mp4 video.mp4002-3:noise video.mp4003-3:noise
    video.mp4.001:mp4 video.mp4.002:noise video.mp4.003:noise
    datos.zip.001:zip datos.zip.002:noise datos.7z.001:sevenz datos.7z.003:noise
    disco.img.1000:noise peli.avi.0:hacha)
others=(datos.bin:noise firmware:noise a.zip:zip a.7z:sevenz a.mp4:mp4 a.txt:text
    ls.1:text disco.0:noise hoja.123:noise informe-2023-10.txt:text)
# Writes every file of both lists into the folder given.
write_piece_files() {
    local entry
    for entry in "${pieces[@]}" "${others[@]}"; do
        "${entry#*:}" >"$1/${entry%%:*}"
    done
}
