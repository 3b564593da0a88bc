"""Directories of many programs, for the benchmarks."""
import os
import shutil
import subprocess
import tempfile

import dosrun


def bulk_image(image, directory, count):
    """A floppy image with count empty programs P00000.EXE ... in directory."""
    subprocess.run([dosrun.MKFS_FAT, "-C", image, "1440"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stage = tempfile.mkdtemp(prefix="kelvo-bulk-")
    try:
        folder = os.path.join(stage, directory)
        os.mkdir(folder)
        for i in range(count):
            open(os.path.join(folder, f"P{i:05d}.EXE"), "wb").close()
        subprocess.run(["mcopy", "-s", "-i", image, folder, "::/"], check=True)
    finally:
        shutil.rmtree(stage)


def run_lines(scratch, lines, cycles="max", programs=("KELVO.EXE",)):
    """Runs autoexec lines with C: the scratch folder and D: its disk.img."""
    for name in programs:
        shutil.copy(os.path.join(dosrun.BUILD, name), os.path.join(scratch, name))
    with open(os.path.join(scratch, "RC.BAT"), "w", newline="") as f:
        f.write(dosrun.errorlevel_batch())
    image = os.path.join(scratch, "disk.img")
    dosrun.dosbox(scratch, [f'mount c "{scratch}"', f'imgmount d "{image}" -t floppy', "d:"]
                  + list(lines), cycles)
