dimi k(8)
dimf r(8)
n = 3
for i = 0 to 7
  k(i) = i * 3
  r(i) = k(i) / 2
  n = n + k(i)
next i
j = 7
while r(j) > n / 10
  r(j - 1) = r(j)
  j = j - 1
wend
print n, j, k(j + 1)
