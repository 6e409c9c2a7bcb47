' loop: integer sum in a FOR loop
nloop = 10000000
s = 0
for i = 1 to nloop
  s = s + i
next i
print s
