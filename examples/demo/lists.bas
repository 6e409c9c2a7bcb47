' The lists page: a list, a full list, a grid and a look-up field, each filled by SQL from the
' fruit table of the application's database (made here the first time). Choosing in the list or
' the full list, or a grid cell, shows what was chosen below them.
r = db_exec("create table if not exists fruit (id integer primary key, name text, price real)", 0)
r = db_exec("insert into fruit (id, name, price) select * from (values (1, 'Apple', 0.5), (2, 'Banana', 0.25), (3, 'Cherry', 4), (4, 'Damson', 2.2), (5, 'Elderberry', 3.1), (6, 'Fig', 0.8)) where not exists (select 1 from fruit)", 0)
#fruit.sql = "select id, name from fruit order by name"
#fruit = "3"
#basket.sql = "select id, name || ' at ' || price from fruit where price >= 1 order by price"
#grid.sql = "select id as No, name as Fruit, printf('%.2f', price) as Price from fruit order by id"
#grid.fldwidth(0) = 30
#grid.fldwidth(1) = 120
#grid.fldwidth(2) = 60
#pick = "5"

sub fruit_Change()
  #status = "List: " + #fruit.itemlabel$(#fruit.selidx)
endsub

sub basket_Change()
  #status = "Full list: " + #basket.itemlabel$(#basket.selidx)
endsub

sub grid_Click()
  #status = "Grid: " + #grid$(#grid.selrow, 1)
endsub
