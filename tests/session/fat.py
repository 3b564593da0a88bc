"""FAT12 and FAT16 volumes written in one pass: the disks of a session.

    layout = disk_layout(1440)                  # a 1.44 MB floppy, as mkfs.fat makes it
    data = volume(files, layout)                # files: DosFiles, in the order given
    make_image("d.img", files, 2880, cluster_sectors=1, fat=16)

Entries go into their folders in the order given, a folder's entry where
its first file comes, so that DOS shows a directory order of the test's
choosing; each file and folder takes the clusters after the last one's.
Names are DOS short names, upper case: a name DOS could not show as given
is refused rather than turned into another.  Files get the archive bit
and the attributes of their DosFile (letters of r, h, s, a), folders the
date DosFile gives by default.

mcopy looks through a whole folder for each name it adds, so a folder of
tens of thousands of files takes it minutes; this takes a second.
"""
import re
import struct
from dataclasses import dataclass

SECTOR = 512
ENTRY = 32
RESERVED = 1
FATS = 2
ATTRIBUTES = {"r": 0x01, "h": 0x02, "s": 0x04, "a": 0x20}
ARCHIVE, FOLDER = 0x20, 0x10
FOLDER_DATE = "1992-08-17 10:00"
# the most clusters of each width, as DOS tells FAT12 from FAT16 by the count
MOST_CLUSTERS = {12: 4084, 16: 65524}
END_OF_CHAIN = {12: 0xFFF, 16: 0xFFFF}
VOLUME_ID = 0x4B454C56
SHORT_NAME = re.compile(r"^[A-Z0-9!#$%&'()@^_`{}~\x80-\xff-]{1,8}"
                        r"(\.[A-Z0-9!#$%&'()@^_`{}~\x80-\xff-]{1,3})?$")

# mkfs.fat's floppies: sectors a track, heads, root entries, sectors a
# cluster, media byte
FLOPPIES = {1440: (18, 2, 224, 1, 0xF0), 2880: (36, 2, 224, 2, 0xF0)}


@dataclass
class Layout:
    """Where a volume keeps what: its size and geometry in sectors."""
    sectors: int
    cluster: int                # sectors a cluster
    bits: int                   # 12 or 16
    root_entries: int
    media: int
    track: int                  # sectors a track
    heads: int
    hidden: int = 0             # sectors before the volume: a partition's start
    drive: int = 0              # the BIOS drive, 80h for a hard disk

    @property
    def fat_sectors(self):
        """The sectors of one FAT, large enough for every cluster it maps."""
        size = 1
        while True:
            clusters = self.data_sectors(size) // self.cluster
            if -(-(clusters + 2) * self.bits // 8 // SECTOR) <= size:
                return size
            size += 1

    def data_sectors(self, fat_sectors):
        root = self.root_entries * ENTRY // SECTOR
        return self.sectors - RESERVED - FATS * fat_sectors - root

    @property
    def clusters(self):
        return self.data_sectors(self.fat_sectors) // self.cluster

    @property
    def data_start(self):
        return RESERVED + FATS * self.fat_sectors + self.root_entries * ENTRY // SECTOR


def disk_layout(kilobytes, cluster_sectors=None, bits=None):
    """A floppy's layout as mkfs.fat gives it: a 1.44 or 2.88 MB floppy's
    own, any other size with 512 root entries and 16 sectors a track on 2
    heads, clusters of a sector; FAT12 unless it needs more clusters than
    FAT12 has.  cluster_sectors and bits as given."""
    track, heads, root, cluster, media = FLOPPIES.get(kilobytes, (16, 2, 512, 1, 0xF8))
    layout = Layout(kilobytes * 1024 // SECTOR, cluster_sectors or cluster, bits or 12, root,
                    media, track, heads)
    if bits is None and layout.clusters > MOST_CLUSTERS[12]:
        layout.bits = 16
    return layout


def short_name(name):
    """The 11 bytes of a directory entry's name."""
    if not SHORT_NAME.match(name) or name.startswith("."):
        raise ValueError(f"{name!r} is no DOS short name in upper case")
    base, _, ext = name.partition(".")
    return base.ljust(8).encode("cp437") + ext.ljust(3).encode("cp437")


def dos_stamp(text):
    """(time, date) words of "YYYY-MM-DD HH:MM"."""
    year, month, day, hour, minute = (int(n) for n in re.split(r"[- :]", text))
    return hour << 11 | minute << 5, (year - 1980) << 9 | month << 5 | day


class _Folder:
    def __init__(self, parent):
        self.parent = parent
        self.entries = []       # the items it lists, in order
        self.names = set()
        self.first = 0          # its first cluster; 0 for the root

    def add(self, item, name):
        if name in self.names:
            raise ValueError(f"{name} twice in one folder")
        self.names.add(name)
        self.entries.append(item)


@dataclass
class _Item:
    name: str
    attrib: int
    date: str
    data: bytes = b""
    folder: _Folder = None      # what a folder's entry lists
    first: int = 0


def _tree(files):
    """The root folder, and every folder and file in the order they come."""
    root = _Folder(None)
    folders = {"": root}
    made = []
    for f in files:
        parts = f.name.replace("\\", "/").split("/")
        for i in range(1, len(parts)):
            path = "/".join(parts[:i])
            if path not in folders:
                parent = folders["/".join(parts[:i - 1])]
                folders[path] = _Folder(parent)
                item = _Item(parts[i - 1], FOLDER, FOLDER_DATE, folder=folders[path])
                parent.add(item, item.name)
                made.append(item)
        attrib = ARCHIVE
        for letter in f.attrib:
            attrib |= ATTRIBUTES[letter]
        item = _Item(parts[-1], attrib, f.date, f.data)
        folders["/".join(parts[:-1])].add(item, item.name)
        made.append(item)
    return root, made


def _entry(name, attrib, date, first, size=0):
    """A directory entry: name its 11 bytes; created, written and last read at date."""
    time_word, date_word = dos_stamp(date)
    return struct.pack("<11sBBBHHHHHHHI", name, attrib, 0, 0, time_word, date_word, date_word,
                       0, time_word, date_word, first, size)


def _folder_bytes(folder):
    """A folder's entries: "." and ".." first but in the root."""
    entries = []
    if folder.parent is not None:
        entries += [_entry(b".".ljust(11), FOLDER, FOLDER_DATE, folder.first),
                    _entry(b"..".ljust(11), FOLDER, FOLDER_DATE, folder.parent.first)]
    for item in folder.entries:
        size = 0 if item.folder else len(item.data)
        entries.append(_entry(short_name(item.name), item.attrib, item.date, item.first, size))
    return b"".join(entries)


def _fat(layout, chains):
    """One FAT's bytes: the two reserved entries, then each chain."""
    bits = layout.bits
    values = [0] * (layout.clusters + 2)
    values[0] = END_OF_CHAIN[bits] & ~0xFF | layout.media
    values[1] = END_OF_CHAIN[bits]
    for first, count in chains:
        for c in range(first, first + count - 1):
            values[c] = c + 1
        values[first + count - 1] = END_OF_CHAIN[bits]
    if bits == 16:
        data = struct.pack(f"<{len(values)}H", *values)
    else:
        values += [0] * (len(values) % 2)
        data = b"".join((a | b << 12).to_bytes(3, "little")
                        for a, b in zip(values[::2], values[1::2]))
    return data.ljust(layout.fat_sectors * SECTOR, b"\0")


def _boot_sector(layout, boot):
    sector = bytearray(boot or b"\xeb\x3c\x90KELVOFAT".ljust(SECTOR, b"\0"))
    small = layout.sectors if layout.sectors < 0x10000 else 0
    struct.pack_into("<HBHBHHBHHHII", sector, 11, SECTOR, layout.cluster, RESERVED, FATS,
                     layout.root_entries, small, layout.media, layout.fat_sectors,
                     layout.track, layout.heads, layout.hidden,
                     0 if small else layout.sectors)
    struct.pack_into("<BBBI11s8s", sector, 36, layout.drive, 0, 0x29, VOLUME_ID,
                     b"NO NAME    ", f"FAT{layout.bits}".ljust(8).encode())
    if not boot:
        sector[62:64] = b"\xcd\x18"             # int 18h: no system on this disk
    sector[510:512] = b"\x55\xaa"
    return sector


def volume(files, layout, boot=None):
    """The bytes of a FAT volume holding files (DosFiles) in the order
    given; boot, a boot sector whose code to keep (its BPB is ours)."""
    if layout.clusters > MOST_CLUSTERS[layout.bits]:
        raise ValueError(f"{layout.clusters} clusters are too many for FAT{layout.bits}")
    root, made = _tree(files)
    cluster_bytes = layout.cluster * SECTOR
    chains, next_free = [], 2
    for item in made:
        size = (len(item.folder.entries) + 2) * ENTRY if item.folder else len(item.data)
        count = -(-size // cluster_bytes)
        if count:
            item.first = next_free
            if item.folder:
                item.folder.first = next_free
            chains.append((next_free, count))
            next_free += count
    if next_free - 2 > layout.clusters:
        raise ValueError(f"the files need {next_free - 2} clusters; the disk has {layout.clusters}")
    if len(root.entries) > layout.root_entries:
        raise ValueError(f"{len(root.entries)} entries in a root of {layout.root_entries}")
    image = bytearray(layout.sectors * SECTOR)
    image[:SECTOR] = _boot_sector(layout, boot)
    fat = _fat(layout, chains)
    for n in range(FATS):
        at = (RESERVED + n * layout.fat_sectors) * SECTOR
        image[at:at + len(fat)] = fat
    root_at = (RESERVED + FATS * layout.fat_sectors) * SECTOR
    listing = _folder_bytes(root)
    image[root_at:root_at + len(listing)] = listing
    data_at = layout.data_start * SECTOR
    for item in made:
        content = _folder_bytes(item.folder) if item.folder else item.data
        at = data_at + (item.first - 2) * cluster_bytes
        image[at:at + len(content)] = content
    return bytes(image)


def make_image(path, files, kilobytes=1440, cluster_sectors=None, fat=None, boot=None):
    """A fresh floppy image of kilobytes holding files in the order given;
    cluster_sectors and fat (12 or 16) as given or as disk_layout chooses."""
    with open(path, "wb") as f:
        f.write(volume(files, disk_layout(kilobytes, cluster_sectors, fat), boot))
