' strings: concatenate npieces 1-char pieces, then nops iterations of mid$ + len + find + left$
' (mid$ counts from 0; find gives the 0-based offset or -1, so instr is find + 1; a string-valued
' built-in cannot stand in a numeric condition, so left$ goes through u$)
npieces = 100000
nops = 250000
alpha$ = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
s$ = ""
for i = 1 to npieces
  s$ = s$ + mid$(alpha$, i % 26, 1)
next i
l = len(s$)
c = 0
for i = 1 to nops
  p = (i * 7) % (l - 10)
  t$ = mid$(s$, p, 8)
  c = c + len(t$) + find(t$, "Q") + 1
  u$ = left$(t$, 1)
  if u$ = "A" then
    c = c + 1
  endif
next i
print l
print c
