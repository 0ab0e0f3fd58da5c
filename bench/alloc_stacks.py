#!/usr/bin/env python3
"""Groups the allocation stacks a benchmark wrote (DROVN_ALLOC_TRACE=FILE) by their calls.

    bench/alloc_stacks.py PROGRAM FILE [DEPTH]

PROGRAM is the benchmark that wrote FILE (built with -g for names and lines). Each group prints
how many allocations share its first DEPTH calls of our own (default 12; the standard library's
and the counter's own frames are left out), the most frequent first.
"""
import collections
import re
import subprocess
import sys

LIBRARY_FRAME = re.compile(r'alloc_counter|^operator new|std::|__gnu_cxx|_M_|allocator|TraceStack|Allocate\b|\?\?')
STACK_LINE = re.compile(r'(.*?)\((.*?)\)\[(0x[0-9a-f]+)\]')


def read_stacks(path):
    stacks = []
    for line in open(path, errors='replace'):
        if line.startswith('=== alloc'):
            stacks.append((int(line.split()[2]), []))
        elif stacks and (m := STACK_LINE.match(line.strip())):
            stacks[-1][1].append((m.group(1), m.group(2)))
    return stacks


def symbolize(program, offsets):
    """Each offset's calls, the inlined ones included, innermost first."""
    lines = subprocess.run(['addr2line', '-f', '-C', '-i', '-p', '-e', program] + offsets,
                           capture_output=True, text=True, check=True).stdout.splitlines()
    calls = []
    for line in lines:
        if line.startswith(' (inlined by) '):
            calls[-1].append(line[len(' (inlined by) '):])
        elif line:
            calls.append([line])
    return dict(zip(offsets, calls))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    program, path = sys.argv[1], sys.argv[2]
    depth = int(sys.argv[3]) if len(sys.argv) > 3 else 12
    stacks = read_stacks(path)
    offsets = sorted({o[1:] for _, frames in stacks for module, o in frames
                      if program.split('/')[-1] in module and o.startswith('+')})
    names = symbolize(program, offsets) if offsets else {}
    groups = collections.Counter()
    sizes = {}
    for size, frames in stacks:
        calls = []
        for module, o in frames:
            for call in names.get(o[1:], [module.split('/')[-1] + ':' + o]):
                function, _, where = call.partition(' at ')
                if not LIBRARY_FRAME.search(function.replace('(anonymous namespace)', '').split('(')[0]):
                    calls.append(function[:110] + (' @' + where.split('/')[-1] if where else ''))
        key = tuple(calls[:depth])
        groups[key] += 1
        sizes[key] = size
    print(f'{len(stacks)} allocations, {len(groups)} stacks')
    for key, count in groups.most_common():
        print(f'--- {count} x (size {sizes[key]})')
        for call in key:
            print('   ', call)


if __name__ == '__main__':
    main()
