' arrays: fill and sum narr elements, then insertion sort of nsort elements.
' Indices run from 1, so the arrays get one element more; sums and the generator's products
' need Double variables (Int is 32-bit), hence dimf.
narr = 1000000
nsort = 3000
dimf a(narr + 1)
for i = 1 to narr
  a(i) = i
next i
s = 0
for i = 1 to narr
  s = s + a(i)
next i
print s
dimf b(nsort + 1)
x = 12345
for i = 1 to nsort
  x = x * 16807 % 2147483647
  b(i) = x % 100000
next i
' b(0) is a sentinel smaller than every key
b(0) = -1
for i = 2 to nsort
  v = b(i)
  j = i - 1
  while b(j) > v
    b(j + 1) = b(j)
    j = j - 1
  wend
  b(j + 1) = v
next i
c = 0
for i = 1 to nsort
  c = c + b(i) * i
next i
print c
